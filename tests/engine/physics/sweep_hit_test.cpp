// The capsule sweep's first contact: how far, where, which collider and the surface's facing, for every
// shape; and what the capsule starts in or on is not in its way.
#include <string>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/physics/physics_fixture.h"

namespace {

using physics_test::PhysicsTest;

// The sweep stops within a millimetre of the contact.
constexpr float kContact = 2e-3f;
constexpr float kRadius = 0.3f;

struct ContactCase {
    const char* label;
    glm::vec3 foot;       // the lower cap centre; the upper one is 1 m above
    glm::vec3 direction;  // unit
    float distance;       // to the contact
    glm::vec3 point;      // a point of the contact; along a capsule's side it is a line, through this point
    glm::vec3 normal;
};

float DistanceToSegment(glm::vec3 point, glm::vec3 a, glm::vec3 b) {
    const glm::vec3 ab = b - a;
    const float along = glm::clamp(glm::dot(point - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::distance(point, a + along * ab);
}

// A box 2 m wide, deep and high centred at (0, 1, 5): its faces at z = 4 and 6, y = 0 and 2, x = ±1.
class SweepContactTest : public PhysicsTest, public testing::WithParamInterface<ContactCase> {
protected:
    SweepContactTest() {
        block = &Box("Block", {0, 1, 5}, glm::vec3(2));
        Sphere("Ball", {0, 0.5f, -5}, 0.5f);
        auto& pillar = Add<engine::CapsuleCollider>("Pillar", {5, 1, 0});
        pillar.radius = 0.5f;
        pillar.height = 2;
    }
    engine::BoxCollider* block = nullptr;
};

TEST_P(SweepContactTest, ReportsTheFirstContact) {
    const ContactCase& c = GetParam();
    engine::RaycastHit hit;
    const glm::vec3 axis{0, 1, 0};
    ASSERT_TRUE(physics().CapsuleCast(c.foot, c.foot + axis, kRadius, c.direction, hit, 20));
    EXPECT_NEAR(hit.distance, c.distance, kContact);
    EXPECT_LT(hit.distance, c.distance + 1e-4f) << "past the contact";
    EXPECT_NEAR(glm::dot(hit.point - c.point, c.direction), 0, kContact) << "on the surface";
    const glm::vec3 reached = c.foot + c.direction * hit.distance;
    EXPECT_NEAR(DistanceToSegment(hit.point, reached, reached + axis), kRadius, kContact) << "on the capsule";
    EXPECT_NEAR(glm::dot(hit.normal, c.normal), 1, 1e-3f);
    EXPECT_EQ(hit.node->name(), c.label == std::string("Below") ? "Block" : c.label);
    EXPECT_EQ(&hit.collider->node(), hit.node);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, SweepContactTest,
    testing::Values(
        ContactCase{"Block", {0, 0.5f, 0}, {0, 0, 1}, 4 - kRadius, {0, 0.5f, 4}, {0, 0, -1}},
        ContactCase{"Ball", {0, 0.5f, 0}, {0, 0, -1}, 4.5f - kRadius, {0, 0.5f, -4.5f}, {0, 0, 1}},
        ContactCase{"Pillar", {0, 0.5f, 0}, {1, 0, 0}, 4.5f - kRadius, {4.5f, 0.5f, 0}, {-1, 0, 0}},
        // Falling onto the top face: the normal faces up.
        ContactCase{"Below", {0, 5, 5}, {0, -1, 0}, 3 - kRadius, {0, 2, 5}, {0, 1, 0}}),
    [](const testing::TestParamInfo<ContactCase>& info) { return std::string(info.param.label); });

TEST_F(PhysicsTest, ASweepMissingEverythingLeavesTheHitEmpty) {
    Box("Wall", {0, 1, 5}, glm::vec3(1));
    engine::RaycastHit hit;
    hit.distance = 7;
    EXPECT_FALSE(physics().CapsuleCast({3, 0.5f, 0}, {3, 1.5f, 0}, kRadius, {0, 0, 1}, hit, 20));
    EXPECT_EQ(hit.collider, nullptr);
    EXPECT_EQ(hit.distance, 0);
}

// A player's sweeps start inside its own collider and on the floor it stands on: both are passed through,
// what lies beyond them is hit.
TEST_F(PhysicsTest, WhatTheCapsuleStartsInOrOnIsNotInItsWay) {
    Box("Floor", {0, -0.5f, 0}, {40, 1, 40});
    auto& own = Add<engine::CapsuleCollider>("Own", {0, 0.8f, 0});
    own.radius = kRadius;
    own.height = 1.6f;
    Box("Wall", {0, 1, 5}, {4, 2, 1});
    Box("Ceiling", {0, 3.5f, 0}, {4, 1, 4});
    const glm::vec3 bottom{0, kRadius, 0};  // resting on the floor
    const glm::vec3 top{0, 1.6f - kRadius, 0};
    engine::RaycastHit hit;
    ASSERT_TRUE(physics().CapsuleCast(bottom, top, kRadius, {0, 0, 1}, hit, 20));
    EXPECT_EQ(hit.node->name(), "Wall");
    EXPECT_NEAR(hit.distance, 4.5f - kRadius, kContact);
    ASSERT_TRUE(physics().CapsuleCast(bottom, top, kRadius, {0, 1, 0}, hit, 20));
    EXPECT_EQ(hit.node->name(), "Ceiling");
    EXPECT_NEAR(hit.distance, 3 - 1.6f, kContact);
    EXPECT_FALSE(physics().CapsuleCast(bottom, top, kRadius, {0, -1, 0}, hit, 20))
        << "down through the floor";
}

// Lifted a centimetre off the floor, the capsule is no longer touching it, and a sweep down stops on it.
TEST_F(PhysicsTest, AFloorJustBelowIsHit) {
    Box("Floor", {0, -0.5f, 0}, {40, 1, 40});
    engine::RaycastHit hit;
    ASSERT_TRUE(physics().CapsuleCast({0, kRadius + 0.01f, 0}, {0, 1.3f, 0}, kRadius, {0, -1, 0}, hit, 1));
    EXPECT_EQ(hit.node->name(), "Floor");
    EXPECT_NEAR(hit.distance, 0.01f, kContact);
}

}  // namespace
