// Collider shapes: centre, size, radius, height and axis under the node's scale, rotation and parents; world
// bounds; scene-file fields; settings that cannot be placed.
#include <functional>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/physics/physics_fixture.h"

namespace {

using physics_test::PhysicsTest;

// Two groups of tests share the physics fixture. In the first, a table of cases each builds one
// collider, steps the world and drops a vertical ray from y = 10, so a shape is judged only by the
// height where the ray meets it, or by a miss. Later tests read world bounds directly, break
// settings to see the collider leave ray queries, and load colliders from JSON written to a
// temporary folder. Fields are set after the component is added, so a step or a re-enable comes
// before their effect is checked.
struct ShapeCase {
    // Becomes the test's name suffix, so it must be unique in the table and hold only characters
    // that GoogleTest accepts in a name.
    const char* label;
    std::function<void(engine::Scene&)> build;  // one collider, whose top a ray straight down at `x` meets
    float x;
    float expectedTop;  // NaN: the ray misses
};

// NaN equals nothing, itself included, so the test has to recognise a miss with std::isnan, not
// ==.
constexpr float kMiss = std::numeric_limits<float>::quiet_NaN();

// A free function because the table's lambdas get only a scene and cannot reach the fixture's own
// helpers.
template <class T>
T& Make(engine::Scene& scene, glm::vec3 position = glm::vec3(0)) {
    auto& object = scene.Create("Shape");
    object.node().SetPosition(position);
    return object.AddComponent<T>();
}

// GoogleTest builds a new fixture for each case, so the ray can meet only the shape of its own
// case.
class ShapeTest : public PhysicsTest, public testing::WithParamInterface<ShapeCase> {};

TEST_P(ShapeTest, ShapeFollowsSettingsAndNode) {
    const ShapeCase& c = GetParam();
    c.build(*scene);
    world.Step(1.0f / 60);
    engine::RaycastHit hit;
    const bool hitSomething = physics().Raycast({c.x, 10, 0}, {0, -1, 0}, hit);
    if (std::isnan(c.expectedTop)) {
        EXPECT_FALSE(hitSomething) << "hit at y = " << hit.point.y;
    } else {
        // Stops here on a miss, as the hit point is worth comparing only after a hit.
        ASSERT_TRUE(hitSomething);
        EXPECT_NEAR(hit.point.y, c.expectedTop, 2e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeTest,
    testing::Values(
        ShapeCase{"BoxSize",
                  [](engine::Scene& s) {
                      // Half of 2 puts the side at x = 1, so a ray at 0.9 lands on top; a box 1 m
                      // wide would end at 0.5 and be missed.
                      Make<engine::BoxCollider>(s).size = {2, 1, 1};
                  },
                  0.9f, 0.5f},
        ShapeCase{"BoxSizeOutside",
                  [](engine::Scene& s) {
                      Make<engine::BoxCollider>(s).size = {2, 1, 1};
                  },
                  1.1f, kMiss},
        ShapeCase{"BoxScaled",
                  [](engine::Scene& s) {
                      // The size stays at its default of 1 m: scaled, it reaches x = 1 and y =
                      // 1.5.
                      Make<engine::BoxCollider>(s).node().SetLocalScale({2, 3, 1});
                  },
                  0.9f, 1.5f},
        ShapeCase{"BoxCentre",
                  [](engine::Scene& s) {
                      // Node and centre add up to (3, 1, 0), so the box spans x = 2.5 to 3.5 and
                      // its top is at 1 + 0.5.
                      Make<engine::BoxCollider>(s, {1, 0, 0}).center = {2, 1, 0};
                  },
                  3.4f, 1.5f},
        ShapeCase{
            "BoxCentreScaled",
            [](engine::Scene& s) {
                // The box spans x = 1 to 3; with an unscaled centre it would end at x = 2 and the
                // ray at 2.9 would miss.
                auto& box = Make<engine::BoxCollider>(s);
                box.center = {1, 0, 0};
                box.node().SetLocalScale({2, 1, 1});  // the centre is in local space: x = 2 in the world
            },
            2.9f, 0.5f},
        ShapeCase{"BoxRotated",
                  [](engine::Scene& s) {
                      auto& box = Make<engine::BoxCollider>(s);
                      box.size = {0.2f, 1, 4};
                      box.node().SetEulerAngles({0, 90, 0});  // the 4 m side now lies along X
                  },
                  1.9f, 0.5f},
        ShapeCase{"SphereScaledTakesTheLargestScale",
                  [](engine::Scene& s) {
                      auto& sphere = Make<engine::SphereCollider>(s);
                      sphere.radius = 1;
                      // The radius becomes 1 * 3 on every side, so the top is at y = 3.
                      sphere.node().SetLocalScale({1, 3, 0.5f});
                  },
                  0, 3},
        ShapeCase{"CapsuleAlongY",
                  [](engine::Scene& s) {
                      auto& capsule = Make<engine::CapsuleCollider>(s);
                      capsule.radius = 0.5f;
                      // Height includes both caps: 4 / 2 gives a top at 2, not 2.5.
                      capsule.height = 4;
                  },
                  0, 2},
        ShapeCase{"CapsuleAlongYIsNarrow",
                  [](engine::Scene& s) {
                      auto& capsule = Make<engine::CapsuleCollider>(s);
                      capsule.height = 4;
                  },
                  1, kMiss},
        ShapeCase{"CapsuleAlongX",
                  [](engine::Scene& s) {
                      auto& capsule = Make<engine::CapsuleCollider>(s);
                      capsule.height = 4;
                      // The capsule now reaches x = -2 to 2, and x = 1 lies on its straight part,
                      // where the top is one radius up.
                      capsule.direction = 0;
                  },
                  1, 0.5f},
        ShapeCase{"CapsuleAlongZIsNarrowInX",
                  [](engine::Scene& s) {
                      auto& capsule = Make<engine::CapsuleCollider>(s);
                      capsule.height = 4;
                      capsule.direction = 2;
                  },
                  1, kMiss},
        ShapeCase{"CapsuleShorterThanWideIsASphere",
                  [](engine::Scene& s) {
                      auto& capsule = Make<engine::CapsuleCollider>(s);
                      capsule.radius = 1;
                      // Height cannot squash the caps: the top stays at the radius, 1, not at
                      // 0.25.
                      capsule.height = 0.5f;
                  },
                  0, 1},
        ShapeCase{"CapsuleScaledAlongItsAxis",
                  [](engine::Scene& s) {
                      auto& capsule = Make<engine::CapsuleCollider>(s);
                      capsule.node().SetLocalScale({1, 2, 1});  // 4 m end to end, radius still 0.5
                  },
                  0, 2},
        ShapeCase{"CapsuleScaledAcrossItsAxis",
                  [](engine::Scene& s) {
                      auto& capsule = Make<engine::CapsuleCollider>(s);
                      capsule.node().SetLocalScale({3, 1, 1});  // radius 1.5: wider than its height of 2
                  },
                  0, 1.5f},
        ShapeCase{"UnderAScaledParent",
                  [](engine::Scene& s) {
                      auto& parent = s.Create("Parent");
                      parent.node().SetPosition({10, 0, 0});
                      parent.node().SetLocalScale(glm::vec3(2));
                      auto& child = s.Create("Child", &parent.node());
                      child.node().SetLocalPosition({1, 0, 0});
                      // The parent's scale acts on both offset and size: the centre is at 10 + 2 *
                      // 1 = 12, and the box spans x = 11 to 13 with its top at 1.
                      child.AddComponent<engine::BoxCollider>();
                  },
                  12.9f, 1}),
    [](const testing::TestParamInfo<ShapeCase>& info) { return info.param.label; });

TEST_F(PhysicsTest, BoundsAreKnownAsSoonAsTheColliderIsEnabled) {
    auto& object = scene->Create("Wall");
    object.node().SetPosition({1, 2, 3});
    object.node().SetEulerAngles({0, 90, 0});
    auto& box = object.AddComponent<engine::BoxCollider>();
    box.size = {4, 1, 2};
    // Switching off and on makes the collider take in the size set after it was added, with no
    // world step.
    box.SetEnabled(false);
    box.SetEnabled(true);
    // The quarter turn swaps the 4 m and 2 m sides: x is 1 ± 1, z is 3 ± 2, and y stays 2 ± 0.5.
    EXPECT_NEAR(box.boundsMin().x, 0, 1e-4f);
    EXPECT_NEAR(box.boundsMax().x, 2, 1e-4f);
    EXPECT_NEAR(box.boundsMin().y, 1.5f, 1e-4f);
    EXPECT_NEAR(box.boundsMin().z, 1, 1e-4f);
    EXPECT_NEAR(box.boundsMax().z, 5, 1e-4f);
}

TEST_F(PhysicsTest, SettingsThatCannotBePlacedAreReportedOnceAndLeaveTheColliderOut) {
    auto& wall = Box("Wall", {0, 0, 10}, glm::vec3(1));
    wall.size.x = std::numeric_limits<float>::quiet_NaN();
    world.Step(1.0f / 60);
    // The second step meets the same bad size, and the error count below must still be 1.
    world.Step(1.0f / 60);
    EXPECT_EQ(RayHit({0, 0, 0}, {0, 0, 1}), "");
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(
        world.log().Contains(engine::LogLevel::Error,
                             "BoxCollider on 'Wall': takes no part in physics until mended: its centre or "
                             "size is not a finite number"));
    // A finite size and one more step bring the collider back without re-adding or re-enabling it.
    wall.size.x = 1;
    world.Step(1.0f / 60);
    EXPECT_EQ(RayHit({0, 0, 0}, {0, 0, 1}), "Wall");

    // Stands between the ray's start and the wall, so hitting "Wall" proves that the capsule is
    // left out.
    auto& capsule = Add<engine::CapsuleCollider>("Capsule", {0, 0, 5});
    capsule.direction = 3;
    world.Step(1.0f / 60);
    EXPECT_EQ(RayHit({0, 0, 0}, {0, 0, 1}), "Wall");
    EXPECT_TRUE(
        world.log().Contains(engine::LogLevel::Error,
                             "CapsuleCollider on 'Capsule': takes no part in physics until mended: its "
                             "direction is not 0 (X), 1 (Y) or 2 (Z)"));

    // No step follows: the query itself must already leave out a collider whose node has no finite
    // position.
    wall.node().SetPosition({0, std::numeric_limits<float>::infinity(), 10});
    EXPECT_EQ(RayHit({0, 0, 0}, {0, 0, 1}), "");
}

class ColliderFileTest : public PhysicsTest {
protected:
    // The folder is a member, so it exists before this body runs.
    ColliderFileTest() { world.SetDataFolder(data.path()); }
    // Takes one or more component objects as comma-separated JSON and wraps them in a scene with a
    // single object.
    engine::Status Load(const std::string& components) {
        return world.LoadScene(data.Write(
            "scene.json", R"({"objects": [{"name": "Thing", "components": [)" + components + "]}]}"));
    }
    // Dereferences the search result unchecked, so call it only after a successful Load of a scene
    // that holds a T.
    template <class T>
    T& Loaded() {
        return *world.scene().FindObjectOfType<T>();
    }
    testing_support::TempFolder data;
};

TEST_F(ColliderFileTest, ReadsEachShapesFields) {
    ASSERT_TRUE(Load(R"({"type": "BoxCollider", "center": [1, 2, 3], "size": [4, 5, 6], "isTrigger": true},
                        {"type": "SphereCollider", "radius": 2},
                        {"type": "CapsuleCollider", "radius": 0.3, "height": 1.5, "direction": 2})")
                    .ok());
    const auto& box = Loaded<engine::BoxCollider>();
    EXPECT_EQ(box.center, glm::vec3(1, 2, 3));
    EXPECT_EQ(box.size, glm::vec3(4, 5, 6));
    EXPECT_TRUE(box.isTrigger);
    EXPECT_EQ(Loaded<engine::SphereCollider>().radius, 2);
    const auto& capsule = Loaded<engine::CapsuleCollider>();
    // 0.3 has no exact binary form, so the parsed value is compared within a few units in the last
    // place.
    EXPECT_FLOAT_EQ(capsule.radius, 0.3f);
    EXPECT_FLOAT_EQ(capsule.height, 1.5f);
    EXPECT_EQ(capsule.direction, 2);
}

TEST_F(ColliderFileTest, RejectsAFieldOfAnotherShape) {
    // Each field is valid on another shape, so the load must check names against the component's
    // own type.
    EXPECT_FALSE(Load(R"({"type": "SphereCollider", "size": [1, 1, 1]})").ok());
    EXPECT_FALSE(Load(R"({"type": "BoxCollider", "radius": 1})").ok());
}

}  // namespace
