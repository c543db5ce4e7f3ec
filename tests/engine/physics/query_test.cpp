// Ray casts, line casts and capsule sweeps: the nearest hit, layer masks, what queries skip, and placements
// that changed since the last step.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/physics/physics_fixture.h"

namespace {

using physics_test::PhysicsTest;

// Casts rays, lines and capsules, mostly from the origin along +z, and checks what is met first
// and how far off. A box 1 m deep has its near face half a metre before its centre, so a wall at z
// = 10 is met at 9.5. Queries see moved, re-parented and switched-off colliders without a step,
// while a changed size or trigger flag on a collider already in use waits for the next one. Two
// tables run the same queries over layer masks and over sweeps at a doorway.
constexpr float kTolerance = 1e-3f;
constexpr glm::vec3 kAhead{0, 0, 1};

TEST_F(PhysicsTest, NearestHitWinsWhateverTheCreationOrder) {
    Box("Far", {0, 0, 10}, glm::vec3(1));
    auto& near = Box("Near", {0, 0, 5}, glm::vec3(1));
    world.Step(1.0f / 60);

    engine::RaycastHit hit;
    ASSERT_TRUE(physics().Raycast({0, 0, 0}, kAhead, hit));
    EXPECT_EQ(hit.collider, &near);
    EXPECT_EQ(hit.node, &near.node());
    EXPECT_NEAR(hit.distance, 4.5f, kTolerance);
    EXPECT_NEAR(hit.point.z, 4.5f, kTolerance);
    EXPECT_NEAR(hit.normal.z, -1.0f, kTolerance);
}

TEST_F(PhysicsTest, HitFacesTheRayForEveryShape) {
    auto& target = scene->Create("Target");
    target.node().SetPosition({0, 0, 5});
    // With their default settings all three shapes reach half a metre from the node towards the
    // ray, so one expected distance of 4.5 serves them all.
    const std::vector<engine::Collider*> shapes{&target.AddComponent<engine::BoxCollider>(),
                                                &target.AddComponent<engine::SphereCollider>(),
                                                &target.AddComponent<engine::CapsuleCollider>()};
    for (engine::Collider* shape : shapes) {
        for (engine::Collider* each : shapes) {
            // One shape at a time is enabled: together they would tie at the same distance and the
            // collider reported would be ambiguous.
            each->SetEnabled(each == shape);
        }
        SCOPED_TRACE(static_cast<int>(shape->shape()));
        engine::RaycastHit hit;
        ASSERT_TRUE(physics().Raycast({0, 0, 0}, kAhead, hit));
        EXPECT_EQ(hit.collider, shape);
        EXPECT_NEAR(hit.distance, 4.5f, 2e-3f);
        EXPECT_NEAR(hit.point.z, 4.5f, 2e-3f);
        EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    }
}

TEST_F(PhysicsTest, RayDirectionNeedNotBeNormalised) {
    Box("Wall", {0, 0, 500}, glm::vec3(1));
    engine::RaycastHit hit;
    ASSERT_TRUE(physics().Raycast({0, 0, 0}, {0, 0, 10}, hit));  // endless by default
    // The distance is in world units and not in multiples of the direction, which would give
    // 49.95.
    EXPECT_NEAR(hit.distance, 499.5f, 0.01f);
}

// Two boxes in line, each with its layer, and the name of the one a query with this mask should
// report; an empty name means none.
struct MaskCase {
    const char* label;
    int nearLayer;
    int farLayer;
    int mask;
    const char* expected;
};

class LayerMaskTest : public PhysicsTest, public testing::WithParamInterface<MaskCase> {};

TEST_P(LayerMaskTest, QueriesHitOnlyLayersOfTheMask) {
    const MaskCase& c = GetParam();
    Box("Near", {0, 0, 5}, glm::vec3(1)).object().SetLayer(c.nearLayer);
    Box("Far", {0, 0, 10}, glm::vec3(1)).object().SetLayer(c.farLayer);
    // 1000 repeats the default distance, only to reach the mask parameter behind it.
    EXPECT_EQ(RayHit({0, 0, 0}, kAhead, 1000, c.mask), c.expected);
    engine::RaycastHit hit;
    const bool lined = physics().Linecast({0, 0, 0}, {0, 0, 20}, hit, c.mask);
    // The node is read only after a hit, since a miss leaves none to name.
    EXPECT_EQ(lined ? hit.node->name() : "", c.expected);
    // This overload tells only whether something was met, so the expected name is reduced to empty
    // or not.
    EXPECT_EQ(physics().CapsuleCast({0, 0, 0}, {0, 1, 0}, 0.3f, kAhead, 20, c.mask), *c.expected != '\0');
}

// A mask has one bit per layer: 1 << 8 admits layer 8 alone, so the near box on layer 0 is passed
// over. 1 << 31 uses the sign bit and must still work. Layer 2 is outside the default mask but
// inside kAllLayers.
INSTANTIATE_TEST_SUITE_P(
    Masks, LayerMaskTest,
    testing::Values(MaskCase{"DefaultMaskHitsLayer0", 0, 0, engine::kDefaultRaycastLayers, "Near"},
                    MaskCase{"DefaultMaskSkipsIgnoreRaycast", 2, 0, engine::kDefaultRaycastLayers, "Far"},
                    MaskCase{"AllLayersHitIgnoreRaycast", 2, 0, engine::kAllLayers, "Near"},
                    MaskCase{"OneLayer", 0, 8, 1 << 8, "Far"}, MaskCase{"Layer31", 31, 0, 1 << 31, "Near"},
                    MaskCase{"EmptyMask", 0, 0, 0, ""}),
    [](const testing::TestParamInfo<MaskCase>& info) { return info.param.label; });

TEST_F(PhysicsTest, QueriesNeverHitTriggerVolumes) {
    Box("Volume", {0, 0, 5}, glm::vec3(2)).isTrigger = true;
    Box("Wall", {0, 0, 10}, glm::vec3(1));
    EXPECT_EQ(RayHit({0, 0, 0}, kAhead, 1000, engine::kAllLayers), "Wall");
    engine::RaycastHit hit;
    // Ending at z = 7, the line crosses the volume from 4 to 6 but stops short of the wall at 9.5,
    // so a hit could only be the trigger. The sweep below does the same.
    EXPECT_FALSE(physics().Linecast({0, 0, 0}, {0, 0, 7}, hit, engine::kAllLayers));
    EXPECT_FALSE(physics().CapsuleCast({0, 0, 0}, {0, 1, 0}, 0.3f, kAhead, 7, engine::kAllLayers));
}

TEST_F(PhysicsTest, DisabledOrInactiveCollidersAreNotHit) {
    auto& disabled = Box("Disabled", {0, 0, 3}, glm::vec3(1));
    auto& inactive = Box("Inactive", {0, 0, 6}, glm::vec3(1));
    Box("Wall", {0, 0, 10}, glm::vec3(1));
    disabled.SetEnabled(false);
    inactive.object().SetActive(false);
    // The boxes come back from far to near, so each return changes the nearest hit. No step runs
    // in between.
    EXPECT_EQ(RayHit({0, 0, 0}, kAhead), "Wall");
    inactive.object().SetActive(true);
    EXPECT_EQ(RayHit({0, 0, 0}, kAhead), "Inactive");
    disabled.SetEnabled(true);
    EXPECT_EQ(RayHit({0, 0, 0}, kAhead), "Disabled");
}

TEST_F(PhysicsTest, DestroyedColliderIsNotHit) {
    auto& doomed = Box("Doomed", {0, 0, 3}, glm::vec3(1));
    Box("Wall", {0, 0, 10}, glm::vec3(1));
    scene->Destroy(doomed.object());
    // The query is made after a step; this test does not settle what one made straight after
    // Destroy would meet.
    world.Step(1.0f / 60);
    EXPECT_EQ(RayHit({0, 0, 0}, kAhead), "Wall");
}

// An agent's eye sits inside its own body: its sight lines must not stop there.
TEST_F(PhysicsTest, QueriesIgnoreTheColliderTheyStartInside) {
    Box("Wall", {0, 0, 10}, glm::vec3(1));
    auto& body = scene->Create("Body");
    const std::vector<engine::Collider*> shapes{&body.AddComponent<engine::BoxCollider>(),
                                                &body.AddComponent<engine::SphereCollider>(),
                                                &body.AddComponent<engine::CapsuleCollider>()};
    for (engine::Collider* shape : shapes) {
        for (engine::Collider* each : shapes) {
            each->SetEnabled(each == shape);
        }
        SCOPED_TRACE(static_cast<int>(shape->shape()));
        // A height of 0.25 is inside all three shapes, which reach at least 0.5 up from the node.
        EXPECT_EQ(RayHit({0, 0.25f, 0}, kAhead), "Wall");
        EXPECT_TRUE(physics().CapsuleCast({0, 0, 0}, {0, 0.3f, 0}, 0.1f, kAhead, 20));
        // Swept only 5 m, the capsule ends well short of the wall, so a hit here could only be the
        // body it starts in.
        EXPECT_FALSE(physics().CapsuleCast({0, 0, 0}, {0, 0.3f, 0}, 0.1f, kAhead, 5));
    }
}

TEST_F(PhysicsTest, RayStopsAtItsMaximumDistance) {
    Box("Wall", {0, 0, 10}, glm::vec3(1));
    // The near face is at 9.5, and the two distances lie just either side of it.
    EXPECT_EQ(RayHit({0, 0, 0}, kAhead, 9.4f), "");
    EXPECT_EQ(RayHit({0, 0, 0}, kAhead, 9.6f), "Wall");
}

TEST_F(PhysicsTest, LineCastRunsFromStartToEnd) {
    Box("Wall", {0, 0, 10}, glm::vec3(1));
    engine::RaycastHit hit;
    EXPECT_FALSE(physics().Linecast({0, 0, 0}, {0, 0, 9.4f}, hit));
    // Run backwards from z = 20, the line enters through the far face at 10.5 after 9.5 m, and the
    // normal points to +z, back at the start.
    ASSERT_TRUE(physics().Linecast({0, 0, 20}, {0, 0, 2}, hit));
    EXPECT_NEAR(hit.distance, 9.5f, kTolerance);
    EXPECT_NEAR(hit.point.z, 10.5f, kTolerance);
    EXPECT_NEAR(hit.normal.z, 1.0f, kTolerance);
}

TEST_F(PhysicsTest, DegenerateQueriesHitNothing) {
    // The cube's near face is at z = -5, straight ahead of the starts at z = -20, so the misses
    // come from the unusable input and not from the aim: no direction, no length, NaN or a
    // negative radius.
    Box("Wall", {0, 0, 0}, glm::vec3(10));
    engine::RaycastHit hit;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(physics().Raycast({0, 0, -20}, {0, 0, 0}, hit));
    EXPECT_FALSE(physics().Raycast({0, 0, -20}, kAhead, hit, 0));
    EXPECT_FALSE(physics().Raycast({0, 0, -20}, kAhead, hit, nan));
    EXPECT_FALSE(physics().Raycast({nan, 0, -20}, kAhead, hit));
    EXPECT_FALSE(physics().Linecast({0, 0, -20}, {0, 0, -20}, hit));
    EXPECT_FALSE(physics().CapsuleCast({0, 0, -20}, {0, 1, -20}, -1, kAhead, 100));
    EXPECT_FALSE(physics().CapsuleCast({0, 0, -20}, {0, 1, -20}, 0.5f, {0, 0, 0}, 100));
    EXPECT_EQ(hit.collider, nullptr);
}

TEST_F(PhysicsTest, QueriesSeeNodesMovedSinceTheLastStep) {
    auto& wall = Box("Wall", {0, 0, 10}, glm::vec3(1));
    world.Step(1.0f / 60);
    wall.node().SetPosition({0, 0, 20});
    engine::RaycastHit hit;
    ASSERT_TRUE(physics().Raycast({0, 0, 0}, kAhead, hit));
    EXPECT_NEAR(hit.distance, 19.5f, kTolerance);

    wall.node().SetPosition({5, 0, 0});  // out of the way
    EXPECT_FALSE(physics().Linecast({0, 0, 0}, {0, 0, 30}, hit));
    // Sweeping along x instead finds the wall at its new place, its near face at x = 4.5, so the
    // miss above was not a lost collider.
    EXPECT_TRUE(physics().CapsuleCast({0, 0, 0}, {0, 1, 0}, 0.5f, {1, 0, 0}, 10));
}

// Moves are seen by the next query; changed collider settings by the next physics step.
TEST_F(PhysicsTest, QueriesSeeParentsMovedAtOnceAndSettingsChangedAfterTheNextStep) {
    auto& parent = scene->Create("Parent");
    auto& child = scene->Create("Child", &parent.node());
    child.node().SetLocalPosition({0, 0, 10});
    auto& wall = child.AddComponent<engine::BoxCollider>();
    world.Step(1.0f / 60);
    parent.node().SetPosition({0, 0, 10});
    engine::RaycastHit hit;
    ASSERT_TRUE(physics().Raycast({0, 0, 0}, kAhead, hit));
    // Parent and child offsets add up to z = 20, less half the box's depth.
    EXPECT_NEAR(hit.distance, 19.5f, kTolerance);

    // The new depth is not seen yet, so the distance stays 19.5; after the step the half depth of
    // 2.5 makes it 17.5.
    wall.size = {1, 1, 5};
    ASSERT_TRUE(physics().Raycast({0, 0, 0}, kAhead, hit));
    EXPECT_NEAR(hit.distance, 19.5f, kTolerance);
    world.Step(1.0f / 60);
    ASSERT_TRUE(physics().Raycast({0, 0, 0}, kAhead, hit));
    EXPECT_NEAR(hit.distance, 17.5f, kTolerance);

    wall.isTrigger = true;
    world.Step(1.0f / 60);
    EXPECT_FALSE(physics().Raycast({0, 0, 0}, kAhead, hit));
}

// Re-parenting keeps the world placement by default; without it the collider goes where its new parent is.
TEST_F(PhysicsTest, QueriesSeeReparentedNodes) {
    auto& left = scene->Create("Left");
    auto& right = scene->Create("Right");
    right.node().SetPosition({0, 0, 30});
    auto& wall = Box("Wall", {0, 0, 10}, glm::vec3(1));
    world.Step(1.0f / 60);
    // Passing false keeps the local placement instead of the world one. The position is set again
    // below so that the local z is 10 under either parent.
    wall.node().SetParent(&left.node(), false);
    wall.node().SetLocalPosition({0, 0, 10});
    world.Step(1.0f / 60);
    // The same local z of 10 now counts from a parent at z = 30: the wall is at 40 and its face at
    // 39.5, with no step in between.
    wall.node().SetParent(&right.node(), false);
    engine::RaycastHit hit;
    ASSERT_TRUE(physics().Raycast({0, 0, 0}, kAhead, hit));
    EXPECT_NEAR(hit.distance, 39.5f, kTolerance);
}

// A wall across the corridor at z = 5 with a doorway 1.2 m wide and 2.2 m high at x = 0.
class DoorwayTest : public PhysicsTest {
protected:
    // The side walls end at x = -0.6 and 0.6 and the lintel spans y from 2.2 to 3, which leaves
    // the doorway. The near faces are at z = 4.9.
    DoorwayTest() {
        Box("WallLeft", {-3.1f, 1.5f, 5}, {5, 3, 0.2f});
        Box("WallRight", {3.1f, 1.5f, 5}, {5, 3, 0.2f});
        Box("Lintel", {0, 2.6f, 5}, {1.2f, 0.8f, 0.2f});
    }
};

// The full height of the capsule is height plus twice the radius; a height of 0 makes it a sphere.
struct SweepCase {
    const char* label;
    glm::vec3 foot;  // the lower cap centre; the upper one is `height` above
    float height;
    float radius;
    float distance;
    bool blocked;
};

class DoorwaySweepTest : public DoorwayTest, public testing::WithParamInterface<SweepCase> {};

TEST_P(DoorwaySweepTest, CapsuleSweepIsBlockedOnlyByTheWall) {
    const SweepCase& c = GetParam();
    const glm::vec3 top = c.foot + glm::vec3(0, c.height, 0);
    EXPECT_EQ(physics().CapsuleCast(c.foot, top, c.radius, kAhead, c.distance), c.blocked);
    // The order in which the two cap centres are given must not change the answer.
    EXPECT_EQ(physics().CapsuleCast(top, c.foot, c.radius, kAhead, c.distance), c.blocked) << "caps swapped";
}

INSTANTIATE_TEST_SUITE_P(
    Sweeps, DoorwaySweepTest,
    testing::Values(SweepCase{"ThroughTheDoorway", {0, 0.5f, 0}, 1.0f, 0.4f, 10, false},
                    SweepCase{"IntoTheWall", {2, 0.5f, 0}, 1.0f, 0.4f, 10, true},
                    SweepCase{"TooWideForTheDoorway", {0, 0.5f, 0}, 1.0f, 0.7f, 10, true},
                    SweepCase{"TooTallForTheDoorway", {0, 0.5f, 0}, 1.8f, 0.4f, 10, true},
                    SweepCase{"SphereThroughTheDoorway", {0, 1, 0}, 0, 0.5f, 10, false},
                    SweepCase{"SphereIntoTheWall", {-1, 1, 0}, 0, 0.5f, 10, true},
                    SweepCase{"StopsShortOfTheWall", {2, 0.5f, 0}, 1.0f, 0.4f, 4.4f, false},
                    SweepCase{"ReachesTheWall", {2, 0.5f, 0}, 1.0f, 0.4f, 4.6f, true}),
    [](const testing::TestParamInfo<SweepCase>& info) { return info.param.label; });

TEST_F(DoorwayTest, SweepAlongACapsuleLyingCrossways) {
    // Lying across the doorway, 1.6 m end to end: wider than the gap.
    EXPECT_TRUE(physics().CapsuleCast({-0.5f, 1, 0}, {0.5f, 1, 0}, 0.3f, kAhead, 10));
    // Turned to lie along the sweep, the same capsule shows the gap only its round section, 0.6 m
    // across.
    EXPECT_FALSE(physics().CapsuleCast({0, 1, -0.5f}, {0, 1, 0.5f}, 0.3f, kAhead, 10));
}

TEST_F(DoorwayTest, SweepSkipsIgnoredLayers) {
    // Find is dereferenced unchecked, so these names must match the ones the fixture's constructor
    // gives.
    for (const char* name : {"WallLeft", "WallRight", "Lintel"}) {
        scene->Find(name)->SetLayer(engine::kIgnoreRaycastLayer);
    }
    // At x = 2 the sweep runs into the right wall, so only the mask decides between a miss and a
    // hit.
    EXPECT_FALSE(physics().CapsuleCast({2, 0.5f, 0}, {2, 1.5f, 0}, 0.4f, kAhead, 10));
    EXPECT_TRUE(physics().CapsuleCast({2, 0.5f, 0}, {2, 1.5f, 0}, 0.4f, kAhead, 10, engine::kAllLayers));
}

}  // namespace
