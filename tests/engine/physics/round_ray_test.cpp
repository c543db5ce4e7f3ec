// Rays against spheres and capsules, met in closed form: the exact entry point and the surface's facing,
// through the side, the ends and along the axis, and no hit for a ray that passes by or starts inside.
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/physics/physics_fixture.h"

namespace {

using physics_test::PhysicsTest;

constexpr float kExact = 1e-4f;

struct RoundRayCase {
    const char* label;
    glm::vec3 origin;
    glm::vec3 direction;             // unit
    std::optional<glm::vec3> entry;  // where the ray enters, or none for a miss
    glm::vec3 normal{0};
};

// A capsule 2 m end to end and 0.5 m in radius standing at (0, 1, 0), its caps' centres at y = 0.5 and 1.5;
// a sphere of radius 0.5 at (10, 1, 0); the capsule lying along x at (-10, 1, 0).
class RoundRayTest : public PhysicsTest, public testing::WithParamInterface<RoundRayCase> {
protected:
    RoundRayTest() {
        auto& standing = Add<engine::CapsuleCollider>("Standing", {0, 1, 0});
        standing.radius = 0.5f;
        standing.height = 2;
        Sphere("Ball", {10, 1, 0}, 0.5f);
        auto& lying = Add<engine::CapsuleCollider>("Lying", {-10, 1, 0});
        lying.radius = 0.5f;
        lying.height = 2;
        lying.direction = 0;
    }
};

TEST_P(RoundRayTest, EntersWhereTheSurfaceIs) {
    const RoundRayCase& c = GetParam();
    engine::RaycastHit hit;
    const bool hitSomething = physics().Raycast(c.origin, c.direction, hit, 5);
    ASSERT_EQ(hitSomething, c.entry.has_value());
    if (!c.entry) {
        return;
    }
    EXPECT_NEAR(glm::distance(hit.point, *c.entry), 0, kExact);
    EXPECT_NEAR(hit.distance, glm::distance(c.origin, *c.entry), kExact);
    EXPECT_NEAR(glm::distance(hit.normal, c.normal), 0, kExact);
}

const float kDiagonal = 0.5f / std::sqrt(2.0f);

INSTANTIATE_TEST_SUITE_P(
    Rays, RoundRayTest,
    testing::Values(
        RoundRayCase{"Side", {0, 1, -3}, {0, 0, 1}, glm::vec3(0, 1, -0.5f), {0, 0, -1}},
        RoundRayCase{
            "SideOffCentre", {0.3f, 1.2f, -3}, {0, 0, 1}, glm::vec3(0.3f, 1.2f, -0.4f), {0.6f, 0, -0.8f}},
        RoundRayCase{"DownOntoTheTopCap", {0, 4, 0}, {0, -1, 0}, glm::vec3(0, 2, 0), {0, 1, 0}},
        RoundRayCase{"UpIntoTheBottomCapAslant",
                     {-3, 0.5f - 3, 0},
                     {0.70710678f, 0.70710678f, 0},
                     glm::vec3(-kDiagonal, 0.5f - kDiagonal, 0),
                     {-0.70710678f, -0.70710678f, 0}},
        RoundRayCase{"PassesBy", {0.51f, 1, -3}, {0, 0, 1}, std::nullopt},
        RoundRayCase{"PassesAboveTheTop", {0, 2.01f, -3}, {0, 0, 1}, std::nullopt},
        RoundRayCase{"StartsInside", {0, 1.2f, 0.2f}, {0, 0, 1}, std::nullopt},
        RoundRayCase{"PointsAway", {0, 1, -3}, {0, 0, -1}, std::nullopt},
        RoundRayCase{"Ball", {10, 1, -3}, {0, 0, 1}, glm::vec3(10, 1, -0.5f), {0, 0, -1}},
        RoundRayCase{"InsideTheBall", {10, 1.2f, 0}, {0, 0, 1}, std::nullopt},
        RoundRayCase{"LyingEnd", {-14, 1, 0}, {1, 0, 0}, glm::vec3(-11, 1, 0), {-1, 0, 0}},
        RoundRayCase{"LyingSide", {-10.4f, 4, 0}, {0, -1, 0}, glm::vec3(-10.4f, 1.5f, 0), {0, 1, 0}}),
    [](const testing::TestParamInfo<RoundRayCase>& info) { return std::string(info.param.label); });

// A turned, scaled capsule: its segment follows the node.
TEST_F(PhysicsTest, ARayMeetsACapsuleWhereItsNodePutsIt) {
    auto& capsule = Add<engine::CapsuleCollider>("Turned", {0, 1, 5});
    capsule.radius = 0.25f;
    capsule.height = 1;
    capsule.node().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));  // lies along z
    capsule.node().SetLocalScale(glm::vec3(2));  // radius 0.5, 2 m end to end
    engine::RaycastHit hit;
    ASSERT_TRUE(physics().Raycast({0, 1, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.point.z, 4, kExact);
    EXPECT_EQ(hit.node, &capsule.node());
}

}  // namespace
