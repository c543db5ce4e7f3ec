// Placement arithmetic: axes, look-at, rotations and conversions between local and world space.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "support/test_world.h"

namespace {

using testing_support::WorldTest;

// Checks node placement on small cases worked out by hand. Angles are in degrees, forward is local
// +z, and a child's placement passes through its parent's scale, rotation and position. Results
// are compared per component within 1e-4, as trigonometry and matrix products leave rounding
// errors.
void ExpectNear(glm::vec3 actual, glm::vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

using NodeTest = WorldTest;

TEST_F(NodeTest, YawOfNinetyDegreesTurnsForwardToPlusX) {
    engine::Node& node = scene->Create("N").node();
    node.SetEulerAngles({0, 90, 0});
    ExpectNear(node.forward(), {1, 0, 0});
    // The yaw that takes +z to +x takes +x to -z; up is the turning axis and stays.
    ExpectNear(node.right(), {0, 0, -1});
    ExpectNear(node.up(), {0, 1, 0});
    ExpectNear(node.eulerAngles(), {0, 90, 0});
}

TEST_F(NodeTest, LookAtPointsForwardAtTheTarget) {
    engine::Node& node = scene->Create("N").node();
    node.SetPosition({1, 2, 3});
    node.LookAt({1, 2, -7});
    ExpectNear(node.forward(), {0, 0, -1});
    node.LookAt({1, 2, 3});  // at its own position: unchanged
    ExpectNear(node.forward(), {0, 0, -1});
}

TEST_F(NodeTest, LocalAndWorldConversionsRoundTrip) {
    engine::Node& parent = scene->Create("P").node();
    parent.SetPosition({5, 0, 0});
    parent.SetEulerAngles({0, 90, 0});
    parent.SetLocalScale({2, 2, 2});
    engine::Node& child = scene->Create("C", &parent).node();
    child.SetLocalPosition({0, 0, 1});
    // Scale, turn, then move: (0, 0, 1) becomes (0, 0, 2), then (2, 0, 0), then (7, 0, 0).
    ExpectNear(child.position(), {7, 0, 0});
    ExpectNear(parent.InverseTransformPoint(child.position()), {0, 0, 1});
    // Directions take the rotation alone: the scale of 2 does not lengthen the result.
    ExpectNear(parent.TransformDirection({0, 0, 1}), {1, 0, 0});
    ExpectNear(parent.InverseTransformDirection({1, 0, 0}), {0, 0, 1});
    ExpectNear(glm::vec3(child.localToWorldMatrix()[3]), {7, 0, 0});
}

TEST_F(NodeTest, RotateAndTranslateInSelfAndWorldSpace) {
    engine::Node& node = scene->Create("N").node();
    node.SetEulerAngles({0, 90, 0});
    // Self space is the default, so the yaw of 90 sends local z along world x.
    node.Translate({0, 0, 2});
    ExpectNear(node.position(), {2, 0, 0});
    node.Translate({0, 0, 2}, engine::Space::World);
    ExpectNear(node.position(), {2, 0, 2});
    // Yaw goes from 90 to 180, and the -180 below brings it back to 0.
    node.Rotate({0, 90, 0});
    ExpectNear(node.forward(), {0, 0, -1});
    node.Rotate(glm::vec3(0, 1, 0), -180, engine::Space::World);
    ExpectNear(node.forward(), {0, 0, 1});
}

TEST(MathTest, AnglesAndInterpolation) {
    EXPECT_NEAR(engine::AngleDegrees({1, 0, 0}, {0, 0, 1}), 90, 1e-4);
    // A zero vector has no direction; the angle is 0, not NaN.
    EXPECT_EQ(engine::AngleDegrees({0, 0, 0}, {0, 0, 1}), 0);
    // An empty range gives 0 instead of dividing by zero; values past the end are clamped to 1.
    EXPECT_EQ(engine::InverseLerp(0, 0, 3), 0);
    EXPECT_EQ(engine::InverseLerp(0, 4, 2), 0.5f);
    EXPECT_EQ(engine::InverseLerp(0, 4, 9), 1);
    EXPECT_EQ(engine::SmoothStep(0, 10, 0.5f), 5);
}

}  // namespace
