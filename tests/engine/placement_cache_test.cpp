// Cached world placements: a read after anything above the node moved, turned, scaled or was re-parented
// gives what the chain of parents gives.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "support/test_world.h"

namespace {

using PlacementCacheTest = testing_support::WorldTest;

void ExpectNear(glm::vec3 actual, glm::vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

TEST_F(PlacementCacheTest, ReadsFollowEveryChangeAboveTheNode) {
    engine::Node& top = scene->Create("Top").node();
    engine::Node& middle = scene->Create("Middle", &top).node();
    engine::Node& leaf = scene->Create("Leaf", &middle).node();
    middle.SetLocalPosition({1, 0, 0});
    leaf.SetLocalPosition({0, 0, 1});
    ExpectNear(leaf.position(), {1, 0, 1});  // read once, so the cache is filled
    top.SetPosition({10, 0, 0});
    ExpectNear(leaf.position(), {11, 0, 1});
    top.SetRotation(glm::angleAxis(glm::radians(90.0f), engine::kUp));
    ExpectNear(leaf.position(), {11, 0, -1});
    ExpectNear(leaf.forward(), {1, 0, 0});
    middle.SetLocalScale({2, 2, 2});
    ExpectNear(leaf.position(), top.TransformPoint(middle.localPosition() + 2.0f * leaf.localPosition()));
    engine::Node& other = scene->Create("Other").node();
    other.SetPosition({0, 5, 0});
    ASSERT_TRUE(leaf.SetParent(&other, false));
    ExpectNear(leaf.position(), {0, 5, 1});
    ExpectNear(leaf.forward(), engine::kForward);
}

TEST_F(PlacementCacheTest, LeavingAndRejoiningAParentMovesTheCachedPlacement) {
    engine::SceneObject& parent = scene->Create("Parent");
    parent.node().SetPosition({3, 0, 0});
    engine::SceneObject& child = scene->Create("Child");
    child.node().SetParent(&parent.node(), false);
    child.node().SetLocalPosition({0, 1, 0});
    ExpectNear(child.node().position(), {3, 1, 0});
    child.node().SetParent(nullptr, false);
    ExpectNear(child.node().position(), {0, 1, 0});
    child.node().SetParent(&parent.node(), false);
    ExpectNear(child.node().position(), {3, 1, 0});
}

// A move marks no descendant: each finds out when it is read, whichever node of the chain is read first.
TEST_F(PlacementCacheTest, EveryDescendantSeesAMoveAboveWhicheverIsReadFirst) {
    engine::Node& top = scene->Create("Top").node();
    engine::Node& middle = scene->Create("Middle", &top).node();
    engine::Node& leaf = scene->Create("Leaf", &middle).node();
    engine::Node& sibling = scene->Create("Sibling", &middle).node();
    middle.SetLocalPosition({1, 0, 0});
    leaf.SetLocalPosition({0, 0, 1});
    sibling.SetLocalPosition({0, 0, 2});
    ExpectNear(leaf.position(), {1, 0, 1});
    ExpectNear(sibling.position(), {1, 0, 2});
    top.SetPosition({10, 0, 0});
    ExpectNear(middle.position(), {11, 0, 0});  // the middle takes in the move before its children are read
    ExpectNear(leaf.position(), {11, 0, 1});
    ExpectNear(sibling.position(), {11, 0, 2});
    top.SetPosition({20, 0, 0});
    ExpectNear(leaf.position(), {21, 0, 1});  // now the leaf first, through the middle
    ExpectNear(middle.position(), {21, 0, 0});
    ExpectNear(sibling.position(), {21, 0, 2});
    middle.SetLocalPosition({0, 0, 0});
    ExpectNear(sibling.position(), {20, 0, 2});
    ExpectNear(leaf.position(), {20, 0, 1});
}

}  // namespace
