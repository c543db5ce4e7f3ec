// The settings screen as a player uses it: opened from the menus' Settings buttons, its controls change
// the settings and the volumes, the level takes them as it wakes (keys, look sensitivity, field of view),
// the pause menu's slider is followed, keys are chosen through the dialog, and the first start checks the
// brightness. What changes is saved once it has settled.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "app/settings/settings_screen.h"
#include "engine/engine.h"
#include "engine/media/audio_volumes.h"
#include "game/flow/morv_menu_manager.h"
#include "register_all_types.h"
#include "support/test_world.h"
#include "touch/keys.h"

namespace {

namespace fs = std::filesystem;
using touch::keys::Letter;

class SettingsScreenTest : public testing::Test {
protected:
    // The tests read singletons such as kit::InputManager::Instance(), so statics are reset before
    // each test builds its world. The types are registered before the screen is created, and the
    // data folder is set before the build list is read from it.
    SettingsScreenTest() {
        hideout::ResetAllStatics();
        app::RegisterSettingsTypes();
        world.SetDataFolder("data");
        EXPECT_TRUE(world.LoadBuildList().ok());
    }

    // The screen over scene `index` of the build list, with a settings file holding `text` (none: no file).
    app::SettingsScreen& Open(int index, const char* text) {
        // The order matters: the scene is loaded first, and the file is written before the screen
        // is created over it. With no text no file is made, which is what the first start needs.
        EXPECT_TRUE(world.LoadSceneByIndex(index).ok());
        if (text) {
            folder.Write("settings.json", text);
        }
        // The screen lives in the persistent scene, so it stays when the level is restarted. The
        // two sizes are the entries of the Resolution dropdown.
        screen = &app::SettingsScreen::Create(world.persistentScene(), app::SettingsFile(File()),
                                              {{1280, 720}, {1920, 1080}});
        Frames(1);
        return *screen;
    }

    // Frames as the window runs them: the screen follows the scene before each.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            // Follow() is not part of the world's step. Without this call the screen would miss
            // sliders moved in the scene and levels that have just woken.
            screen->Follow();
            world.Step(1.0f / 60);
        }
    }

    fs::path File() const { return folder.path() / "settings.json"; }
    std::string Saved() const {
        std::ifstream in(File());
        return {std::istreambuf_iterator<char>(in), {}};
    }

    // An object of the screen by name, shown or not.
    engine::SceneObject& Widget(std::string_view name) {
        // Goes through the persistent scene's own list, so hidden pages and dialogs are found too,
        // and objects of the level are not.
        for (const auto& object : world.persistentScene().objects()) {
            if (object->name() == name) {
                return *object;
            }
        }
        // The failure is recorded and a new object handed back, since the function has to return a
        // reference to something.
        ADD_FAILURE() << "the screen has no " << name;
        return world.persistentScene().Create("missing");
    }
    template <class Control>
    Control& ControlOf(std::string_view name) {
        auto* control = Widget(name).GetComponent<Control>();
        EXPECT_NE(control, nullptr) << name;
        return *control;
    }
    // Looks in the loaded scene, for the menus' own buttons and sliders, where Widget() looks
    // among the screen's.
    engine::SceneObject& Scene(std::string_view name) {
        engine::SceneObject* object = world.scene().Find(name);
        EXPECT_NE(object, nullptr) << name;
        return *object;
    }

    // Members are destroyed from the last to the first, so the folder outlives the world and the
    // screen that saves into it.
    testing_support::TempFolder folder;
    engine::World world;
    engine::Ref<app::SettingsScreen> screen;
};

TEST_F(SettingsScreenTest, TheMenusSettingsButtonOpensItAndItsControlsChangeTheSettingsAndVolumes) {
    app::SettingsScreen& settings = Open(0, "{}");
    EXPECT_FALSE(settings.open());
    Scene("Settings Button").GetComponent<engine::Button>()->Click();
    ASSERT_TRUE(settings.open());
    EXPECT_TRUE(Widget("Sound Page").activeSelf());

    // The revision rises when a setting changes; it is noted here to be compared after the
    // controls have been used.
    const uint64_t before = settings.revision();
    ControlOf<engine::Slider>("Music volume").SetValue(0.25f);
    // The volumes are kept in the world's preferences and not in the Settings, so they are read
    // from there.
    EXPECT_FLOAT_EQ(engine::GetVolume(world.preferences(), engine::Volume::Music), 0.25f);
    ControlOf<engine::Toggle>("Subtitles").SetIsOn(true);
    // The value of a dropdown is an index: entry 3 of the text sizes is 1.5, and entry 1 of the
    // resolutions is the second size given in Open(), 1920 by 1080.
    ControlOf<engine::Dropdown>("Text size").SetValue(3);
    ControlOf<engine::Button>("Picture Button").Click();
    EXPECT_TRUE(Widget("Picture Page").activeSelf());
    EXPECT_FALSE(Widget("Sound Page").activeSelf());
    ControlOf<engine::Dropdown>("Resolution").SetValue(1);
    ControlOf<engine::Toggle>("Vertical sync").SetIsOn(false);
    EXPECT_TRUE(settings.settings().subtitles);
    EXPECT_FLOAT_EQ(settings.settings().textSize, 1.5f);
    EXPECT_EQ(settings.settings().resolution, glm::ivec2(1920, 1080));
    EXPECT_FALSE(settings.settings().vsync);
    EXPECT_GT(settings.revision(), before);

    // No frame has run since the first change, so the file still holds the text it was opened
    // with.
    EXPECT_EQ(Saved(), "{}") << "nothing is written while the player is still at it";
    // 40 frames at 1/60 s are about 0.67 s, long enough for the changes to settle and be saved.
    Frames(40);
    EXPECT_NE(Saved().find(R"("subtitles": true)"), std::string::npos) << Saved();
    ControlOf<engine::Button>("Back Button").Click();
    EXPECT_FALSE(settings.open());
}

TEST_F(SettingsScreenTest, TheLevelTakesTheSettingsAsItWakesAndThePauseMenusSliderIsFollowed) {
    // J belongs to no action by default, so the keys entry is valid alone, without a second action
    // to swap with.
    app::SettingsScreen& settings =
        Open(1, R"({"lookSensitivity": 5, "fieldOfView": 80, "keys": {"Interact": "J"}})");
    // Asks for the instances anew on each call, so it can be used again once the level has been
    // restarted. One sensitivity is expected on both axes: 5 in the file gives (5, 5).
    const auto checkLevel = [&](float sensitivity) {
        const kit::InputManager* input = kit::InputManager::Instance();
        ASSERT_NE(input, nullptr);
        EXPECT_EQ(input->lookSensitivity, glm::vec2(sensitivity));
        EXPECT_EQ(input->bindings()[static_cast<size_t>(kit::Action::Interact)].key, Letter('j'));
        EXPECT_FLOAT_EQ(engine::Camera::main(world.scene())->fieldOfView, 80);
        EXPECT_FLOAT_EQ(game::MorvMenuManager::Instance()->Sensitivity->value(), sensitivity)
            << "the pause menu's slider shows it";
    };
    checkLevel(5);

    game::MorvMenuManager::Instance()->PauseGame();
    // This slider belongs to the pause menu in the level. The screen has to notice its new value
    // as it follows the scene, take it into the settings and save it like a change of its own.
    Scene("Look Sensitivity").GetComponent<engine::Slider>()->SetValue(7);
    Frames(40);
    EXPECT_FLOAT_EQ(settings.settings().lookSensitivity, 7);
    EXPECT_NE(Saved().find(R"("lookSensitivity": 7.0)"), std::string::npos) << Saved();

    // The restarted level must take 7 from the settings; the 5 of the opened file would show that
    // the change had been lost. The two frames give the level time to load and wake.
    game::MorvMenuManager::Instance()->Restart();
    Frames(2);
    checkLevel(7);
}

TEST_F(SettingsScreenTest, AKeyAnotherActionHasIsOfferedAsASwapAndAKeyTheMenusNeedIsRefused) {
    app::SettingsScreen& settings = Open(0, "{}");
    settings.Open();
    ControlOf<engine::Button>("Controls Button").Click();
    // The row's button is named after the action's label with " Key" added, and the text that
    // shows its key with " Key Name". A changed label changes the names used here.
    ControlOf<engine::Button>("Drop the held object Key").Click();
    ASSERT_TRUE(settings.awaitingKey());
    EXPECT_TRUE(Widget("Key Dialog").activeSelf());

    // W is needed for walking, so the reason appears in the dialog and the dialog goes on waiting.
    settings.TakeKey(Letter('w'));
    EXPECT_TRUE(settings.awaitingKey()) << "a refused key waits for another";
    EXPECT_NE(ControlOf<engine::Text>("Question").text.find("W walks forward"), std::string::npos);

    // T is the teleport's, so the waiting ends and the dialog turns into a question. The settings
    // stay as they are until Swap Button is clicked; Cancel Button leaves them so.
    settings.TakeKey(Letter('t'));
    EXPECT_FALSE(settings.awaitingKey());
    EXPECT_EQ(ControlOf<engine::Text>("Question").text,
              "T is already the key of \"Teleport\".\nSwap the keys of the two?");
    EXPECT_TRUE(Widget("Swap Button").activeSelf());
    EXPECT_TRUE(settings.settings().keys.empty()) << "nothing changes before the player says";
    ControlOf<engine::Button>("Cancel Button").Click();
    EXPECT_FALSE(Widget("Key Dialog").activeSelf());
    EXPECT_TRUE(settings.settings().keys.empty());

    ControlOf<engine::Button>("Drop the held object Key").Click();
    settings.TakeKey(Letter('t'));
    ControlOf<engine::Button>("Swap Button").Click();
    EXPECT_FALSE(Widget("Key Dialog").activeSelf());
    // The drop starts with F, so taking T hands F to the teleport. Both actions are now off their
    // defaults and both are recorded.
    const app::KeyChoices swapped{{kit::Action::MORV_DROP, Letter('t')},
                                  {kit::Action::MORV_TELEPORT, Letter('f')}};
    EXPECT_EQ(settings.settings().keys, swapped);
    EXPECT_EQ(ControlOf<engine::Text>("Drop the held object Key Name").text, "T");
    EXPECT_EQ(ControlOf<engine::Text>("Teleport Key Name").text, "F");

    // The pause key cannot be changed at all, so no key is waited for and the reason goes to the
    // status line instead.
    ControlOf<engine::Button>("Pause, and resume Key").Click();
    EXPECT_FALSE(settings.awaitingKey());
    EXPECT_EQ(ControlOf<engine::Text>("Status").text, "Pause keeps Esc, the menus' way back");

    // Drops the choices as a whole, so the teleport's row has to show T again although only its
    // entry in the swap had moved it.
    ControlOf<engine::Button>("Reset keys Button").Click();
    EXPECT_TRUE(settings.settings().keys.empty());
    EXPECT_EQ(ControlOf<engine::Text>("Teleport Key Name").text, "T");
}

TEST_F(SettingsScreenTest, TheFirstStartChecksTheBrightnessBeforeTheMenu) {
    // With no settings file the screen opens by itself, on the brightness check.
    app::SettingsScreen& settings = Open(0, nullptr);
    ASSERT_TRUE(settings.open());
    EXPECT_TRUE(Widget("Brightness Check").activeSelf());
    ControlOf<engine::Slider>("Check Brightness").SetValue(1.5f);
    EXPECT_FLOAT_EQ(settings.settings().brightness, 1.5f);
    ControlOf<engine::Button>("Done Button").Click();
    EXPECT_FALSE(settings.open()) << "the menu it covered is next";
    // No frame has run since the slider moved, so Done must save at once instead of waiting for
    // the change to settle.
    EXPECT_NE(Saved().find(R"("brightness": 1.5)"), std::string::npos)
        << "the first start is over: " << Saved();

    // The same check is now reached from the Picture page. Done has to remember where it was
    // opened from: it closes the screen on the first start, and here it hides only the check.
    settings.Open();
    ControlOf<engine::Button>("Picture Button").Click();
    EXPECT_FLOAT_EQ(ControlOf<engine::Slider>("Brightness").value(), 1.5f);
    ControlOf<engine::Button>("Check brightness Button").Click();
    ControlOf<engine::Button>("Done Button").Click();
    EXPECT_TRUE(settings.open()) << "checked from the pages, Done goes back to them";
    EXPECT_FALSE(Widget("Brightness Check").activeSelf());
}

}  // namespace
