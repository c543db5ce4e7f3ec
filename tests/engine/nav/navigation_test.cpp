// The navigation mesh: baking from colliders and links, path planning and its status, sampling.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/nav/nav_fixture.h"
#include "engine/nav/nav_geometry.h"

namespace {

using engine::NavMeshPath;
using engine::NavMeshPathStatus;
using nav_testing::FlatDistance;
using nav_testing::NavTest;
using testing_support::TempFolder;

// A 20 x 20 m floor with a wall across its middle from x = -5 to 5.
class WallTest : public NavTest {
protected:
    WallTest() {
        Floor({0, 0, 0}, {20, 20});
        // Occupies z = -0.2 to 0.2 and is 2 m high. The floor reaches x = -10 and 10, so there is
        // a way around either end.
        Box("Wall", {0, 1, 0}, {10, 2, 0.4f});
    }
};

TEST_F(WallTest, PathAroundAWallIsCompleteAndGoesAroundItsEnd) {
    Bake();
    NavMeshPath path;
    const glm::vec3 from{0, 0, -4};
    // The offset of 1 m in x makes the wall's end at x = 5 the nearer one, so the shortest way is
    // not a tie between the two ends.
    const glm::vec3 to{1, 0, 4};
    ASSERT_TRUE(scene->navigation().CalculatePath(from, to, engine::kAllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_LT(FlatDistance(path.corners.front(), from), 0.05f);
    EXPECT_LT(FlatDistance(path.corners.back(), to), 0.05f);
    for (size_t i = 1; i < path.corners.size(); ++i) {
        const glm::vec3 a = path.corners[i - 1];
        const glm::vec3 b = path.corners[i];
        EXPECT_NEAR(b.y, 0, 0.2f);
        if ((a.z < 0) != (b.z < 0)) {  // where a leg crosses the wall's line, it is past the wall's end
            // Interpolates x at z = 0. A leg from (0, -4) to (6, 2) in x and z would give 0 + 6 *
            // 4 / 6 = 4, which is inside the wall. The division is sound because the ends have
            // different signs of z.
            const float x = a.x + (b.x - a.x) * (0 - a.z) / (b.z - a.z);
            // The wall ends at 5; the further 0.2 m asks for some clearance, as the mesh is kept
            // back from obstacles by the agent radius.
            EXPECT_GT(std::abs(x), 5.2f) << "leg " << i << " crosses the wall at x = " << x;
        }
    }
    // Around the nearer end, keeping clear of it by about the agent radius, without a wide detour.
    float length = 0;
    for (size_t i = 1; i < path.corners.size(); ++i) {
        length += glm::distance(path.corners[i - 1], path.corners[i]);
    }
    // By way of (5.5, 0) the two legs are about 6.8 m and 6.0 m, 12.8 m together. The bound leaves
    // room for a coarse mesh but not for a wide swing.
    EXPECT_LT(length, 15.5f);  // the straight way is 8 m long
}

TEST_F(WallTest, PathToAnUnreachablePointIsPartialAndEndsAtTheNearestReachablePoint) {
    Floor({30, 0, 0}, {4, 4});               // an island
    Box("Crate", {-6, 1.5f, 6}, {3, 3, 3});  // its top is an island too high to climb
    Bake();
    struct Case {
        const char* name;
        glm::vec3 to;
        glm::vec3 nearestReachable;
    };
    // The main floor ends at x = 10, hence 9.6 for the island. The crate covers x = -7.5 to -4.5
    // and z = 4.5 to 7.5, so the ground under its centre is not walkable and the path ends beside
    // it, at least 1.5 m away; the 3 m tolerance allows for that.
    for (const Case& c :
         {Case{"island", {30, 0, 0}, {9.6f, 0, 0}}, Case{"crate top", {-6, 3, 6}, {-6, 0, 6}}}) {
        SCOPED_TRACE(c.name);
        NavMeshPath path;
        // True for a partial path as well: the result says that there is a path to walk, and the
        // status tells whether it arrives.
        ASSERT_TRUE(scene->navigation().CalculatePath({0, 0, -4}, c.to, engine::kAllAreas, path));
        EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
        ASSERT_FALSE(path.corners.empty());
        EXPECT_LT(FlatDistance(path.corners.back(), c.nearestReachable), 3.0f);
    }
}

TEST_F(WallTest, PathFromOffTheMeshIsInvalid) {
    Bake();
    NavMeshPath path;
    // A leftover corner from an earlier use. A failed call must clear it, or a caller that reuses
    // the path would walk to a stale point.
    path.corners.push_back({1, 2, 3});
    EXPECT_FALSE(scene->navigation().CalculatePath({50, 0, 50}, {0, 0, 4}, engine::kAllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
    EXPECT_TRUE(path.corners.empty());
}

TEST_F(WallTest, NoPathBeforeAnyBake) {
    NavMeshPath path;
    EXPECT_FALSE(scene->navigation().hasMesh());
    EXPECT_FALSE(scene->navigation().CalculatePath({0, 0, -4}, {0, 0, 4}, engine::kAllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
    EXPECT_FALSE(scene->navigation().SamplePosition({0, 0, 0}, 1).has_value());
}

TEST_F(WallTest, SamplePositionFindsTheNearestMeshPointWithinTheDistance) {
    Bake();
    // The point is 1 m above the floor, so a reach of 1.5 m finds it and one of 0.5 m does not. A
    // negative reach yields no result instead of being taken as a length.
    const auto above = scene->navigation().SamplePosition({3, 1, 3}, 1.5f);
    ASSERT_TRUE(above.has_value());
    EXPECT_NEAR(above->x, 3, 0.01f);
    EXPECT_NEAR(above->y, 0, 0.15f);
    EXPECT_NEAR(above->z, 3, 0.01f);
    EXPECT_FALSE(scene->navigation().SamplePosition({3, 1, 3}, 0.5f).has_value());
    EXPECT_FALSE(scene->navigation().SamplePosition({3, 1, 3}, -1).has_value());
    // The wall's face is at z = 0.2 and the mesh starts about an agent radius beyond it. The side
    // does not matter, hence the absolute value.
    const auto besideWall = scene->navigation().SamplePosition({0, 0, 0.1f}, 2);  // inside the wall
    ASSERT_TRUE(besideWall.has_value());
    EXPECT_GT(std::abs(besideWall->z), 0.5f);
}

TEST_F(WallTest, OnlyActiveSolidNavigationStaticCollidersCount) {
    // Each would block the straight way from (−8, 0, 6) to (8, 0, 6) if it counted.
    engine::SceneObject& inactive = Box("Inactive", {-4, 1, 6}, {0.4f, 2, 8});
    inactive.SetActive(false);
    // The flag is set after the box exists but before the bake, which is when the colliders are
    // read.
    Box("Trigger", {0, 1, 6}, {0.4f, 2, 8}).GetComponent<engine::BoxCollider>()->isTrigger = true;
    Box("Dynamic", {4, 1, 6}, {0.4f, 2, 8}).SetNavigationStatic(false);
    Bake();
    NavMeshPath path;
    ASSERT_TRUE(scene->navigation().CalculatePath({-8, 0, 6}, {8, 0, 6}, engine::kAllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    // The real check: each box covers z = 2 to 10 and could be walked around, so the path would be
    // complete even if one counted, but it would then need more than its start and end.
    EXPECT_EQ(path.corners.size(), 2u);
}

TEST_F(WallTest, RotatedAndScaledBoxesBlockWhereTheyStand) {
    // The wall turned a quarter about y now lies along z, and scaled to twice its length.
    engine::Node& wall = scene->Find("Wall")->node();
    wall.SetEulerAngles({0, 90, 0});
    // 10 m times 1.6 gives 16 m, so the turned wall runs from z = -8 to 8 and leaves 2 m of floor
    // at either end.
    wall.SetLocalScale({1.6f, 1, 1});
    Bake();
    NavMeshPath path;
    ASSERT_TRUE(scene->navigation().CalculatePath({-4, 0, 0}, {4, 0, 0}, engine::kAllAreas, path));
    ASSERT_GE(path.corners.size(), 3u);
    // The first bend has to lie near the scaled end at 8. Without the scale the wall would end at
    // z = 5 and the bend would come much earlier.
    EXPECT_GT(std::abs(path.corners[1].z), 7.8f);
    // This line crosses z = 0 at x = -4, where the wall stood before it was turned. A straight
    // path shows that its old place is free.
    ASSERT_TRUE(scene->navigation().CalculatePath({-4, 0, -4}, {-4, 0, 4}, engine::kAllAreas, path));
    EXPECT_EQ(path.corners.size(), 2u);
}

TEST_F(NavTest, BakeRefusesBadSettingsAndAnEmptySceneAndKeepsTheEarlierMesh) {
    // Nothing has been created yet, so the bake has no geometry. It must fail without leaving a
    // mesh behind.
    EXPECT_FALSE(scene->navigation().Bake({}).ok());
    EXPECT_FALSE(scene->navigation().hasMesh());
    Floor({0, 0, 0}, {10, 10});
    Bake();
    // Gives each case the default settings with one field changed, so that a refusal can come from
    // that field alone.
    const auto bad = [](auto change) {
        engine::NavBakeSettings settings;
        change(settings);
        return settings;
    };
    // NaN has its own case because it compares false with everything, so a test such as "not above
    // zero" written as a comparison with <= would let it through.
    const engine::NavBakeSettings cases[] = {
        bad([](auto& s) { s.cellSize = 0; }),
        bad([](auto& s) { s.cellHeight = -1; }),
        bad([](auto& s) { s.agentHeight = 0; }),
        bad([](auto& s) { s.agentRadius = -0.1f; }),
        bad([](auto& s) { s.agentMaxSlope = 90; }),
        bad([](auto& s) { s.cellSize = std::nanf(""); }),
        bad([](auto& s) { s.crowd.avoidanceRings = 5; }),
        bad([](auto& s) { s.crowd.avoidanceDepth = 0; }),
        bad([](auto& s) { s.cellSize = 0.001f; }),  // 10 000 x 10 000 cells
    };
    for (const auto& settings : cases) {
        const engine::Status status = scene->navigation().Bake(settings);
        EXPECT_FALSE(status.ok());
        EXPECT_FALSE(status.message().empty());
    }
    // After nine refused bakes the mesh baked before them still answers, so a bake must not
    // discard the old mesh before it knows that it succeeds.
    EXPECT_TRUE(scene->navigation().SamplePosition({0, 0, 0}, 1).has_value());
}

TEST_F(NavTest, ABakeWithoutWalkableSurfaceSaysSo) {
    // Its top, at y = 10, is flat but 0.2 m square, too small once the agent radius is taken off.
    // This differs from the thin shapes below: there is a grid here, yet nowhere to stand, and the
    // message has to say that.
    Box("Pillar", {0, 5, 0}, {0.2f, 10, 0.2f});
    const engine::Status status = scene->navigation().Bake({});
    EXPECT_FALSE(status.ok());
    EXPECT_NE(status.message().find("stand"), std::string::npos) << status.message();
}

// Navigation-static geometry narrower than one cell in x or z leaves Recast a grid without columns or rows.
struct ThinCase {
    // Becomes part of the test's name, so it has to be unique and made of letters, digits and
    // underscores.
    const char* name;
    // Runs inside the test on an object that is already navigation-static, and adds the collider
    // and scale that make it thin.
    std::function<void(engine::SceneObject&)> make;
};

class ThinGeometryTest : public NavTest, public testing::WithParamInterface<ThinCase> {};

TEST_P(ThinGeometryTest, IsRefusedAloneAndIsAnObstacleBesideAFloor) {
    engine::SceneObject& floor = Floor({30, 0, 0}, {10, 10});
    // Inactive objects are left out of a bake, so the shape is on its own at first, while the
    // floor is ready for the second bake.
    floor.SetActive(false);
    engine::SceneObject& shape = scene->Create("Shape");
    shape.SetNavigationStatic(true);
    GetParam().make(shape);
    const engine::Status thin = scene->navigation().Bake({});
    EXPECT_FALSE(thin.ok());
    // The message is checked too, because a bake that failed for want of a place to stand would
    // also be refused.
    EXPECT_NE(thin.message().find("narrower than one cell"), std::string::npos) << thin.message();

    floor.SetActive(true);
    // The floor covers x = 25 to 35 and the shape stands near x = 0, so the bounds of both
    // together are many cells wide and the grid has columns and rows.
    Bake();  // beside a floor the same shape is only a small obstacle
    ASSERT_TRUE(scene->navigation().SamplePosition({30, 0, 0}, 1).has_value());
}

// Returns a function that captures size and scale by value. It runs later, inside the test, when
// this call's parameters no longer exist.
const auto ThinBox = [](glm::vec3 size, glm::vec3 scale = glm::vec3(1)) {
    return [=](engine::SceneObject& object) {
        object.AddComponent<engine::BoxCollider>().size = size;
        object.node().SetLocalScale(scale);
    };
};

// Zero alone would not cover the rule: 1e-7 and 0.05 are above zero yet narrower than a cell. The
// scaled boxes are 16 m by their size field, so it is the width in the world that counts.
INSTANTIATE_TEST_SUITE_P(Shapes, ThinGeometryTest,
                         testing::Values(ThinCase{"FloorOfWidthZero", ThinBox({0, 1, 16})},
                                         ThinCase{"FloorOfDepthZero", ThinBox({16, 1, 0})},
                                         ThinCase{"FloorATenMillionthWide", ThinBox({1e-7f, 1, 16})},
                                         ThinCase{"ThinPost", ThinBox({0.05f, 3, 0.05f})},
                                         ThinCase{"ScaledFlatInX", ThinBox({16, 1, 16}, {0, 1, 1})},
                                         ThinCase{"ScaledNearlyFlatInZ", ThinBox({16, 1, 16}, {1, 1, 1e-7f})},
                                         ThinCase{"SphereOfRadiusZero",
                                                  [](engine::SceneObject& object) {
                                                      object.AddComponent<engine::SphereCollider>().radius =
                                                          0;
                                                  }},
                                         ThinCase{"CapsuleOfRadiusZero",
                                                  [](engine::SceneObject& object) {
                                                      auto& capsule =
                                                          object.AddComponent<engine::CapsuleCollider>();
                                                      // With no radius a capsule shrinks to a line. It
                                                      // keeps its length of 4 but has no width across it.
                                                      capsule.radius = 0;
                                                      capsule.height = 4;
                                                      capsule.direction = 2;
                                                  }}),
                         [](const testing::TestParamInfo<ThinCase>& info) { return info.param.name; });

// Two floors with a 2 m gap between x = -1 and 1, bridged by a link.
class GapTest : public NavTest {
protected:
    // Does not bake: the tests change the link's direction, area or state first, and a bake is
    // what brings such changes onto the mesh.
    GapTest() {
        Floor({-5.5f, 0, 0}, {9, 6});
        Floor({5.5f, 0, 0}, {9, 6});
        engine::SceneObject& start = scene->Create("LinkStart");
        start.node().SetPosition({-1.5f, 0, 0});
        engine::SceneObject& end = scene->Create("LinkEnd");
        end.node().SetPosition({1.5f, 0, 0});
        link = &scene->Create("Link").AddComponent<engine::OffMeshLink>();
        link->startTransform = start.node();
        link->endTransform = end.node();
    }
    // Drops the returned bool on purpose, as the status tells more: a false result stands for an
    // invalid path, while complete and partial ones both return true.
    NavMeshPathStatus Status(glm::vec3 from, glm::vec3 to, int areaMask = engine::kAllAreas) {
        NavMeshPath path;
        scene->navigation().CalculatePath(from, to, areaMask, path);
        return path.status;
    }
    // Owned by its scene object; kept here so that a test can change the link between bakes.
    engine::OffMeshLink* link;
};

TEST_F(GapTest, AnOffMeshLinkJoinsTheFloorsOneWayOrBoth) {
    const glm::vec3 left{-6, 0, 0};
    const glm::vec3 right{6, 0, 0};
    Bake();
    EXPECT_EQ(Status(left, right), NavMeshPathStatus::PathComplete);
    EXPECT_EQ(Status(right, left), NavMeshPathStatus::PathComplete);
    NavMeshPath path;
    scene->navigation().CalculatePath(left, right, engine::kAllAreas, path);
    ASSERT_EQ(path.corners.size(), 4u);  // start, the link's two ends, end
    EXPECT_LT(glm::distance(path.corners[1], glm::vec3(-1.5f, 0, 0)), 0.2f);
    EXPECT_LT(glm::distance(path.corners[2], glm::vec3(1.5f, 0, 0)), 0.2f);

    link->biDirectional = false;
    Bake();
    EXPECT_EQ(Status(left, right), NavMeshPathStatus::PathComplete);
    // Partial and not invalid, since the path still runs over the right floor up to the gap.
    EXPECT_EQ(Status(right, left), NavMeshPathStatus::PathPartial);

    link->SetEnabled(false);
    Bake();
    EXPECT_EQ(Status(left, right), NavMeshPathStatus::PathPartial);
}

TEST_F(GapTest, AreaMasksSelectTheLinksArea) {
    link->area = 2;
    Bake();
    // Bit n of the mask admits area n. The floors are area 0 and the link area 2, so 1 + 4 = 5
    // lets a path use both; with 1 alone it ends at the gap.
    EXPECT_EQ(Status({-6, 0, 0}, {6, 0, 0}, 1 << 0 | 1 << 2), NavMeshPathStatus::PathComplete);
    EXPECT_EQ(Status({-6, 0, 0}, {6, 0, 0}, 1 << 0), NavMeshPathStatus::PathPartial);
    // With the floors' area shut out there is no polygon to start from, so the path is invalid,
    // not partial.
    EXPECT_EQ(Status({-6, 0, 0}, {6, 0, 0}, 1 << 2), NavMeshPathStatus::PathInvalid);  // no ground
}

TEST_F(GapTest, BrokenLinksAreReportedAndLeftOut) {
    engine::SceneObject& far = scene->Create("Far");
    far.node().SetPosition({1.5f, 3, 0});  // above the right floor, beyond the climb
    engine::OffMeshLink& dangling = scene->Create("Dangling").AddComponent<engine::OffMeshLink>();
    // The start is a good one, shared with the fixture's link, so the warning comes from the end
    // that hangs 3 m above the floor.
    dangling.startTransform = scene->Find("LinkStart")->node();
    dangling.endTransform = far.node();
    engine::OffMeshLink& unset = scene->Create("Unset").AddComponent<engine::OffMeshLink>();
    // Only the start is set; the missing end is what the error is about.
    unset.startTransform = far.node();
    // One past the highest area allowed. This is the fixture's own link, so leaving it out parts
    // the two floors, which the last check relies on.
    link->area = 15;
    // Asserts success: a broken link is reported and skipped but does not make the bake fail.
    Bake();
    EXPECT_TRUE(world.log().Contains(
        engine::LogLevel::Warning,
        "OffMeshLink on 'Dangling': does not reach the navigation mesh at both ends; agents cannot use it"));
    EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error,
                                     "OffMeshLink on 'Unset': no start or end node; it is left out"));
    EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error,
                                     "OffMeshLink on 'Link': area 15 is not one of 0 to 14; it is left out"));
    EXPECT_EQ(world.log().Count(engine::LogLevel::Warning), 1u);
    EXPECT_EQ(Status({-6, 0, 0}, {6, 0, 0}), NavMeshPathStatus::PathPartial);
}

TEST_F(NavTest, LoadingASceneBakesItsMesh) {
    TempFolder folder;
    // The wall runs along the whole depth of the floor, z = -5 to 5, so the link from x = -1 to 1
    // is the one way across. The agent's mask 9 is 1 + 8: the ground, area 0, and the link, area
    // 3.
    const auto file = folder.Write("nav.json", R"({
        "name": "Nav",
        "navigation": {"cellSize": 0.25, "agentRadius": 0.5},
        "objects": [
            {"id": "floor", "navigationStatic": true, "position": [0, -0.5, 0],
             "components": [{"type": "BoxCollider", "size": [10, 1, 10]}]},
            {"id": "wall", "navigationStatic": true, "position": [0, 1, 0],
             "components": [{"type": "BoxCollider", "size": [0.4, 2, 10]}]},
            {"id": "a", "position": [-1, 0, 0]},
            {"id": "b", "position": [1, 0, 0]},
            {"id": "link", "components": [{"type": "OffMeshLink", "startTransform": "a", "endTransform": "b",
                                           "biDirectional": false, "area": 3}]},
            {"id": "enemy", "position": [-3, 0, 2],
             "components": [{"type": "NavMeshAgent", "speed": 2, "stoppingDistance": 0.5,
                             "updatePosition": false, "areaMask": 9}]}
        ]})");
    ASSERT_TRUE(world.LoadScene(file).ok());
    engine::Scene& loaded = world.scene();
    // No test code bakes here; the mesh must come from loading alone. The agent checked next must
    // have joined it before any frame has run.
    ASSERT_TRUE(loaded.navigation().hasMesh());
    const auto* agent = loaded.FindObjectOfType<engine::NavMeshAgent>();
    ASSERT_NE(agent, nullptr);
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_EQ(agent->speed, 2);
    EXPECT_EQ(agent->stoppingDistance, 0.5f);
    EXPECT_FALSE(agent->updatePosition);
    EXPECT_EQ(agent->areaMask, 9);
    NavMeshPath path;
    // Mask 9 admits the link's area 3. The same way with mask 1 stops at the wall, which shows
    // that the area was read from the file and not left at its default.
    loaded.navigation().CalculatePath({-3, 0, 0}, {3, 0, 0}, agent->areaMask, path);
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);  // over the wall by the link
    loaded.navigation().CalculatePath({-3, 0, 0}, {3, 0, 0}, 1, path);
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
    loaded.navigation().CalculatePath({3, 0, 0}, {-3, 0, 0}, agent->areaMask, path);
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);  // one way
}

// Every face of a collider's surface faces away from the collider's centre, or Recast would take floors
// for ceilings.
TEST_F(NavTest, ColliderSurfacesFaceOutward) {
    engine::SceneObject& object = scene->Create("Shape");
    // The colliders keep their default centres, so this is the centre of all three, and the check
    // below measures from it.
    object.node().SetPosition({1, 2, 3});
    object.node().SetEulerAngles({10, 30, 0});
    auto& box = object.AddComponent<engine::BoxCollider>();
    box.size = {2, 1, 3};
    auto& sphere = object.AddComponent<engine::SphereCollider>();
    auto& capsule = object.AddComponent<engine::CapsuleCollider>();
    // A negative scale mirrors the shape and so reverses the winding of its triangles. The surface
    // has to swap their order back, or each face would point inward.
    for (const glm::vec3 scale : {glm::vec3(1), glm::vec3(-1, 1, 1)}) {
        object.node().SetLocalScale(scale);
        // Matters to the capsule alone; the box and the sphere are simply checked again for each
        // axis.
        for (int direction = 0; direction < 3; ++direction) {
            capsule.direction = direction;
            for (const engine::Collider* collider :
                 {static_cast<engine::Collider*>(&box), static_cast<engine::Collider*>(&sphere),
                  static_cast<engine::Collider*>(&capsule)}) {
                // Fresh for each collider, so the triangles checked belong to this shape.
                engine::NavGeometry geometry;
                engine::AddColliderSurface(*collider, geometry);
                // An empty surface would pass the loop below without a single check.
                ASSERT_GT(geometry.triangleCount(), 0);
                // Two lookups: triangles holds three vertex numbers per triangle, and vertices
                // three floats per vertex. Index 4 is the second corner of triangle 1; if it names
                // vertex 7, the floats are those at 21, 22 and 23.
                const auto vertex = [&](int index) {
                    const int v = geometry.triangles[static_cast<size_t>(index)];
                    return glm::vec3(geometry.vertices[3 * v], geometry.vertices[3 * v + 1],
                                     geometry.vertices[3 * v + 2]);
                };
                for (int t = 0; t < geometry.triangleCount(); ++t) {
                    const glm::vec3 a = vertex(3 * t), b = vertex(3 * t + 1), c = vertex(3 * t + 2);
                    const glm::vec3 normal = glm::cross(b - a, c - a);
                    // The triangle's middle minus the shape's centre points outward, because these
                    // shapes are convex; a normal that agrees with it gives a positive product. A
                    // triangle without area has a zero normal and fails as well, since the
                    // comparison is strict.
                    EXPECT_GT(glm::dot(normal, (a + b + c) / 3.0f - glm::vec3(1, 2, 3)), 0)
                        << "shape " << static_cast<int>(collider->shape()) << " axis " << direction
                        << " scale x " << scale.x << " triangle " << t;
                }
            }
        }
    }
}

}  // namespace
