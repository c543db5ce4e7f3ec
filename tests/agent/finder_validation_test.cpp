// A finder's cached nodes are checked again only when its scene saw a tag change or a deletion.
#include <gtest/gtest.h>

#include "agent/tagged_object_finder.h"
#include "engine/engine.h"
#include "support/test_world.h"

namespace {

using FinderValidationTest = testing_support::WorldTest;

// A finder checks its cached nodes again only when the scene saw a tag change or a deletion, and then
// drops what no longer carries its tags.
TEST_F(FinderValidationTest, FinderDropsNodesRetaggedOrDestroyedSinceItsRefresh) {
    engine::SceneObject& first = scene->Create("First");
    engine::SceneObject& second = scene->Create("Second");
    first.SetTag("Player");
    second.SetTag("Player");
    Mindrel::TaggedObjectFinder finder;
    finder.BindScene(*scene);
    finder.CacheTransforms();
    ASSERT_EQ(finder.GetTransforms().size(), 2u);
    first.SetTag("Ghost");
    ASSERT_EQ(finder.GetTransforms().size(), 1u);
    EXPECT_EQ(finder.GetTransforms()[0].get(), &second.node());
    scene->Destroy(second);
    Frames(1);
    EXPECT_TRUE(finder.GetTransforms().empty());
}

}  // namespace
