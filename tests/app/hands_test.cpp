// The hands name a control by where it is, so that a replay finds the same one again: by the names from the
// root, a repeated name by its rank, a name holding "/" as it stands.
#include "app/hands.h"

#include <gtest/gtest.h>

#include "engine/media/widgets.h"
#include "support/test_world.h"

namespace {

// Builds small scenes of nested objects and checks that a control's place and the lookup of that
// place undo each other. It then makes uses through `Hands`, keeps the records its listener is
// given, and passes them to `Redo` to see the controls change again. A null parent in `Add` puts
// the object at the root.
class HandsTest : public testing_support::WorldTest {
protected:
    engine::SceneObject& Add(const std::string& name, engine::SceneObject* parent) {
        return scene->Create(name, parent ? &parent->node() : nullptr);
    }
};

TEST_F(HandsTest, EveryControlIsFoundAgainAtTheSamePlace) {
    engine::SceneObject& canvas = Add("Canvas", nullptr);
    Add("Canvas", nullptr);
    engine::SceneObject& keys = Add("Keys", &canvas);
    Add("Key", &keys);
    engine::SceneObject& secondKey = Add("Key", &keys);
    engine::SceneObject& slashed = Add("On/Off", &canvas);
    engine::SceneObject& laterCanvas = Add("Canvas", nullptr);
    struct Case {
        engine::SceneObject* object;
        const char* place;
    };
    // Ranks count from 0 among siblings of one name, and rank 0 is left unwritten: of the three
    // root objects named Canvas, the first is "Canvas" and the last "Canvas[2]".
    for (const Case& c : {Case{&canvas, "Canvas"}, Case{&laterCanvas, "Canvas[2]"},
                          Case{&secondKey, "Canvas/Keys/Key[1]"}, Case{&slashed, "Canvas/On/Off"}}) {
        EXPECT_EQ(app::ControlPlace(*c.object), c.place);
        EXPECT_EQ(app::FindPlace(*scene, c.place), c.object) << c.place;
    }
    // Keys holds two objects named Key, ranks 0 and 1, so rank 2 finds nothing.
    EXPECT_EQ(app::FindPlace(*scene, "Canvas/Keys/Key[2]"), nullptr);
    EXPECT_EQ(app::FindPlace(*scene, "Canvas/Key"), nullptr);
}

TEST_F(HandsTest, AUseIsMadeToldAndMadeAgain) {
    engine::SceneObject& panel = Add("Panel", nullptr);
    auto& slider = Add("Volume", &panel).AddComponent<engine::Slider>();
    auto& button = Add("Hide Panel", &panel).AddComponent<engine::Button>();
    button.onClick.calls.push_back(
        {engine::Ref<engine::SceneObject>(&panel), "SceneObject", "SetActive", {false}});
    app::Hands hands;
    std::vector<app::ControlUse> used;
    hands.used().Add([&](const app::ControlUse& use) { used.push_back(use); });
    hands.Slide(slider, 0.25f);
    hands.Click(button);
    EXPECT_FALSE(panel.activeSelf());
    ASSERT_EQ(used.size(), 2u);
    EXPECT_EQ(used[0], (app::ControlUse{app::ControlUse::Kind::Slider, "Panel/Volume", false, 0.25f}));
    EXPECT_EQ(used[1].control, "Panel/Hide Panel") << "named before the click hid it";

    // Both effects are undone first; otherwise the slider would still stand at 0.25 and the panel
    // be hidden, and the checks would pass even if `Redo` did nothing.
    panel.SetActive(true);
    slider.SetValue(1);
    EXPECT_TRUE(app::Redo(world, used[0]));
    EXPECT_EQ(slider.value(), 0.25f);
    EXPECT_TRUE(app::Redo(world, used[1]));
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_FALSE(app::Redo(world, {app::ControlUse::Kind::Toggle, "Panel/Volume", false, 1}))
        << "no toggle there";
    EXPECT_FALSE(app::Redo(world, {app::ControlUse::Kind::Click, "Advert/Close", true, 0}))
        << "no persistent scene";
}

}  // namespace
