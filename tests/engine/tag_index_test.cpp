// The scene's tag index: a search by tag sees what a walk over the scene would, in creation order, through
// tag changes, activation and destruction. Names and tags are the scene's copies of their text.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "support/test_world.h"

namespace {

class TagIndexTest : public testing_support::WorldTest {
protected:
    std::vector<engine::SceneObject*> Tagged(const std::string& tag) {
        std::vector<engine::SceneObject*> found;
        scene->FindObjectsWithTag(tag, found);
        return found;
    }
};

TEST_F(TagIndexTest, RetaggedObjectsKeepTheirPlaceInCreationOrder) {
    engine::SceneObject& a = scene->Create("A");
    engine::SceneObject& b = scene->Create("B");
    engine::SceneObject& c = scene->Create("C");
    c.SetTag("Enemy");
    a.SetTag("Enemy");
    b.SetTag("Enemy");
    EXPECT_EQ(Tagged("Enemy"), (std::vector<engine::SceneObject*>{&a, &b, &c}));
    b.SetTag("Player");
    EXPECT_EQ(Tagged("Enemy"), (std::vector<engine::SceneObject*>{&a, &c}));
    EXPECT_EQ(Tagged("Player"), (std::vector<engine::SceneObject*>{&b}));
    a.SetTag(std::string(engine::SceneObject::kUntagged));
    EXPECT_EQ(Tagged("Enemy"), (std::vector<engine::SceneObject*>{&c}));
    // Untagged objects are searched too, though they are not indexed.
    EXPECT_EQ(scene->FindWithTag(engine::SceneObject::kUntagged), &a);
}

TEST_F(TagIndexTest, InactiveAndDestroyedObjectsAreNotFound) {
    engine::SceneObject& parent = scene->Create("Parent");
    engine::SceneObject& child = scene->Create("Child", &parent.node());
    engine::SceneObject& other = scene->Create("Other");
    child.SetTag("Player");
    other.SetTag("Player");
    parent.SetActive(false);
    EXPECT_EQ(scene->FindWithTag("Player"), &other);
    parent.SetActive(true);
    EXPECT_EQ(scene->FindWithTag("Player"), &child);
    scene->Destroy(child);
    EXPECT_EQ(Tagged("Player"), (std::vector<engine::SceneObject*>{&other}));  // at once, not only after
    Frames(1);
    EXPECT_EQ(Tagged("Player"), (std::vector<engine::SceneObject*>{&other}));
    engine::SceneObject& late = scene->Create("Late");
    late.SetTag("Player");
    EXPECT_EQ(Tagged("Player"), (std::vector<engine::SceneObject*>{&other, &late}));
}

// Objects of one name or tag share the scene's copy of its text; a rename or a destroy lets go of it
// without touching the name of any other object.
TEST_F(TagIndexTest, NamesAndTagsAreSharedTextThatRenamesAndDestroysLeaveRight) {
    engine::SceneObject& first = scene->Create("Guard");
    engine::SceneObject& second = scene->Create("Guard");
    first.SetTag("Enemy");
    second.SetTag("Enemy");
    EXPECT_EQ(&first.name(), &second.name());
    EXPECT_EQ(&first.tag(), &second.tag());
    first.SetName("Guard");  // to its own name: still held
    second.SetName("Warden");
    EXPECT_EQ(first.name(), "Guard");
    EXPECT_EQ(second.name(), "Warden");
    scene->Destroy(first);
    Frames(1);
    EXPECT_EQ(scene->Find("Guard"), nullptr);
    engine::SceneObject& third = scene->Create("Guard");
    EXPECT_EQ(third.name(), "Guard");
    EXPECT_EQ(scene->Find("Guard"), &third);
    EXPECT_EQ(scene->Find("Warden"), &second);
    EXPECT_EQ(second.node().name(), "Warden");
}

}  // namespace
