// Which widget a press goes to, as the window decides it: the topmost widget under the pointer that catches
// presses, its own control or the nearest one above it; a panel shields what lies beneath.
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <imgui.h>

#include "ads/mediation.h"
#include "app/hands.h"
#include "app/window/textures.h"
#include "app/window/ui_view.h"
#include "app/window/widget_layout.h"
#include "engine/scene.h"
#include "support/test_world.h"
#include "touch/player_device.h"
#include "touch/touch_controls.h"
#include "touch/touch_input.h"

namespace {

using app::kNoPressTarget;
using app::WidgetItem;

WidgetItem Item(glm::vec2 position, glm::vec2 size, int handler, bool catchesPresses) {
    return {nullptr, {position, size}, nullptr, handler, catchesPresses};
}

struct PressCase {
    const char* where;
    glm::vec2 point;
    int target;
};

TEST(PressTarget, TheTopmostWidgetThatCatchesPressesDecides) {
    // In drawing order: a button, a text over it, a panel over its right half holding a button with a label
    // and an icon of its own.
    const std::vector<WidgetItem> items{
        Item({0, 0}, {100, 100}, 0, true),    // 0: button underneath
        Item({10, 10}, {30, 30}, -1, false),  // 1: a text over it, letting presses through
        Item({50, 0}, {100, 100}, -1, true),  // 2: a panel
        Item({60, 10}, {30, 20}, 3, true),    // 3: the panel's button
        Item({60, 10}, {30, 20}, 3, false),   // 4: its label
        Item({80, 12}, {8, 8}, 3, true),      // 5: its icon
    };
    const PressCase cases[] = {
        {"on the button beneath, under the text", {20, 20}, 0},
        {"on the button beneath, beside the panel", {49.5f, 90}, 0},
        {"on the panel, over the button beneath", {55, 50}, kNoPressTarget},
        {"on the panel's button, under its label", {65, 15}, 3},
        {"on the panel's button's icon", {84, 15}, 3},
        {"on the panel's lower edge, inside", {120, 0}, kNoPressTarget},
        {"just past the panel's right edge", {150, 50}, kNoPressTarget},
        {"outside every widget", {-1, 50}, kNoPressTarget},
    };
    for (const PressCase& c : cases) {
        EXPECT_EQ(app::PressTarget(items, c.point), c.target) << c.where;
    }
    EXPECT_EQ(app::PressTarget({}, {0, 0}), kNoPressTarget) << "no widgets";
}

// A canvas 1000 × 1080 with a Quit button, and a popup over its lower part holding an Accept button that
// overlaps Quit. Each button shows a marker object when it is clicked.
class WidgetPressTest : public testing_support::WorldTest {
protected:
    void Load(const std::string& popupImage, const std::string& labelText) {
        const std::filesystem::path file = folder.Write("scene.json", R"({"objects": [
          {"id": "quit-pressed", "name": "QuitPressed", "active": false},
          {"id": "accept-pressed", "name": "AcceptPressed", "active": false},
          {"id": "canvas", "name": "Canvas", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}]},
          {"id": "quit", "name": "Quit", "parent": "canvas", "components": [
            {"type": "RectTransform", "anchoredPosition": [0, 100], "sizeDelta": [300, 100]}, {"type": "Image"},
            {"type": "Button", "onClick": [{"target": "quit-pressed", "type": "SceneObject",
                                            "operation": "SetActive", "argument": true}]}]},
          {"id": "popup", "name": "Popup", "parent": "canvas", "components": [
            {"type": "RectTransform", "anchoredPosition": [0, -100], "sizeDelta": [600, 400]}, )" +
                                                                          popupImage + R"(]},
          {"id": "accept", "name": "Accept", "parent": "popup", "components": [
            {"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1],
             "anchoredPosition": [0, -20], "sizeDelta": [200, 80]}, {"type": "Image"},
            {"type": "Button", "onClick": [{"target": "accept-pressed", "type": "SceneObject",
                                            "operation": "SetActive", "argument": true}]}]},
          {"id": "accept-label", "name": "AcceptLabel", "parent": "accept", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}, )" +
                                                                          labelText + R"(]}]})");
        const engine::Status loaded = world.LoadScene(file);
        ASSERT_TRUE(loaded.ok()) << loaded.message();
        quitPressed = Named("QuitPressed");
        acceptPressed = Named("AcceptPressed");
    }

    // Finds hidden objects too, unlike Scene::Find.
    engine::SceneObject* Named(const std::string& name) {
        for (const auto& object : world.scene().objects()) {
            if (object->name() == name) {
                return object.get();
            }
        }
        return nullptr;
    }

    // The name of the object whose control takes a press at `point` (canvas units), or "nothing".
    std::string PressedAt(glm::vec2 point) {
        items.clear();
        app::CollectWidgets(world.scene(), canvas, items);
        const int target = app::PressTarget(items, point);
        return target == kNoPressTarget ? "nothing" : items[static_cast<size_t>(target)].object->name();
    }

    testing_support::TempFolder folder;
    const engine::Rect canvas{{0, 0}, {1000, app::kReferenceHeight}};
    std::vector<WidgetItem> items;
    engine::Ref<engine::SceneObject> quitPressed, acceptPressed;
    // Quit spans 350..650 × 590..690; the popup 200..800 × 240..640; Accept 400..600 × 540..620.
    const glm::vec2 quitUnderPopup{360, 600}, quitAbovePopup{500, 670}, onAccept{420, 600}, onPopup{250, 500};
};

TEST_F(WidgetPressTest, APanelShieldsTheButtonsBeneathAndPassesPressesToItsOwn) {
    Load(R"({"type": "Image", "color": [0, 0, 0, 0.8]})", R"({"type": "Text", "text": "Accept"})");
    EXPECT_EQ(PressedAt(quitUnderPopup), "nothing");
    EXPECT_EQ(PressedAt(onPopup), "nothing");
    EXPECT_EQ(PressedAt(onAccept), "Accept") << "the label lets the press through to its button";
    EXPECT_EQ(PressedAt(quitAbovePopup), "Quit") << "the part of Quit the popup leaves uncovered";
}

TEST_F(WidgetPressTest, WhatIsNotARaycastTargetLetsPressesThrough) {
    // A frame drawn around the popup that catches nothing; a label that does, inside its button.
    Load(R"({"type": "Image", "raycastTarget": false})",
         R"({"type": "Text", "text": "Accept", "raycastTarget": true})");
    EXPECT_EQ(PressedAt(quitUnderPopup), "Quit");
    EXPECT_EQ(PressedAt(onPopup), "nothing");
    EXPECT_EQ(PressedAt(onAccept), "Accept") << "a label catching the press hands it to its button";
}

TEST_F(WidgetPressTest, HiddenAndSwitchedOffWidgetsCatchNothing) {
    Load(R"({"type": "Image"})", R"({"type": "Text", "text": "Accept"})");
    engine::SceneObject* popup = world.scene().Find("Popup");
    engine::SceneObject* accept = world.scene().Find("Accept");
    ASSERT_TRUE(popup && accept);
    popup->SetActive(false);
    EXPECT_EQ(PressedAt(quitUnderPopup), "Quit") << "a hidden popup shields nothing";
    popup->SetActive(true);
    popup->GetComponent<engine::Image>()->SetEnabled(false);
    EXPECT_EQ(PressedAt(quitUnderPopup), "Quit") << "nor does one whose picture is switched off";
    accept->GetComponent<engine::Button>()->SetEnabled(false);
    EXPECT_EQ(PressedAt(onAccept), "nothing") << "a switched-off button takes no press";
}

// The touch controls are left out of the window's widgets, pictures and presses alike, while they are not
// drawn for the player's device; hidden by the scene, they are left out whatever the device.
TEST_F(WidgetPressTest, TouchControlsAreLeftOutWhileNotDrawnForThePlayersDevice) {
    const std::filesystem::path file = folder.Write("touch.json", R"({"objects": [
      {"id": "canvas", "name": "Canvas", "components": [{"type": "touch.TouchControls"},
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}]},
      {"id": "jump", "name": "Jump", "parent": "canvas", "components": [
        {"type": "RectTransform", "sizeDelta": [200, 200]}, {"type": "Image"},
        {"type": "touch.TouchButton", "buttonName": "Jump"}]}]})");
    ASSERT_TRUE(world.LoadScene(file).ok());
    struct Case {
        touch::Device device;
        bool canvasShown;
        const char* pressed;
    };
    const Case cases[] = {{touch::Device::TouchScreen, true, "Jump"},
                          {touch::Device::KeysAndMouse, true, "nothing"},
                          {touch::Device::Controller, true, "nothing"},
                          {touch::Device::TouchScreen, false, "nothing"}};
    for (const Case& c : cases) {
        touch::PlayerDevice::lastUsed = c.device;
        Named("Canvas")->SetActive(c.canvasShown);
        EXPECT_EQ(PressedAt({500, 540}), c.pressed) << static_cast<int>(c.device) << " " << c.canvasShown;
    }
}

// The window's own drawing pass in an ImGui frame without a display (the scene has no pictures to upload):
// a mouse click at a canvas point, pressed and released over three frames.
class WindowClickTest : public WidgetPressTest {
protected:
    WindowClickTest() {
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = {canvas.size.x, canvas.size.y};
        unsigned char* pixels = nullptr;
        int width = 0, height = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    }
    ~WindowClickTest() override { ImGui::DestroyContext(); }

    // One frame of the window's interface with the mouse at a canvas point.
    void PointerFrame(glm::vec2 point, bool down) {
        ImGuiIO& io = ImGui::GetIO();
        io.DeltaTime = 1.0f / 60;
        io.MousePos = {point.x, canvas.size.y - point.y};
        io.MouseDown[ImGuiMouseButton_Left] = down;
        world.input().SetPointer({point.x, canvas.size.y - point.y}, down);  // as the input bridge does
        ImGui::NewFrame();
        ui.Draw(world, canvas.size, true);
        ImGui::Render();
    }
    void ClickAt(glm::vec2 point) {
        for (const bool down : {false, true, false}) {
            PointerFrame(point, down);
        }
    }

    std::ostringstream errors;
    app::Textures textures{folder.path(), errors};
    app::Hands hands;
    app::UiView ui{textures, hands};
};

// Each click is made by the window's hands, which name the control for a recording.
TEST_F(WindowClickTest, AClickGoesToTheTopmostButtonAndNeverThroughAPanel) {
    Load(R"({"type": "Image", "color": [0, 0, 0, 0.8]})", R"({"type": "Text", "text": "Accept"})");
    std::vector<std::string> used;
    hands.used().Add([&](const app::ControlUse& use) { used.push_back(use.control); });
    ClickAt(quitUnderPopup);
    ClickAt(onPopup);
    EXPECT_FALSE(quitPressed->activeSelf()) << "the popup shields Quit";
    ClickAt(onAccept);
    EXPECT_TRUE(acceptPressed->activeSelf()) << "Accept, drawn over Quit, takes the click";
    EXPECT_FALSE(quitPressed->activeSelf());
    ClickAt(quitAbovePopup);
    EXPECT_TRUE(quitPressed->activeSelf()) << "the uncovered part of Quit still works";
    EXPECT_EQ(used, (std::vector<std::string>{"Canvas/Popup/Accept", "Canvas/Quit"}));
}

// The advert's own control, bottom right of the screen: 220 × 70 canvas units, 40 from the right and bottom.
TEST_F(WindowClickTest, TheAdvertsControlEndsItAndGivesTheGameItsTimeBack) {
    world.SetDataFolder(folder.path());
    folder.Write("ads.json", R"({"interstitial": {"fills": true, "loadDelay": 0, "duration": 5},
                                 "rewarded": {"fills": true, "loadDelay": 0, "duration": 5}})");
    ads::Mediation& mediation = ads::Mediation::Get();
    mediation.Initialize(world);
    Frames(2);
    const glm::vec2 control{canvas.size.x - 150, 75};
    int closed = 0;
    std::vector<bool> ended;

    mediation.ShowInterstitial([&] { ++closed; });
    Frames(60);
    ASSERT_TRUE(mediation.advertShowing());
    EXPECT_EQ(world.time().timeScale, 0) << "the game stands still under the advert";
    ClickAt(control - glm::vec2{300, 0});
    Frames(1);
    EXPECT_TRUE(mediation.advertShowing()) << "a click beside the control does nothing";
    ClickAt(control);
    Frames(1);
    EXPECT_EQ(closed, 1) << "Close closes the interstitial before its time";
    EXPECT_EQ(world.time().timeScale, 1);

    mediation.ShowRewardedVideo([&](bool watched) { ended.push_back(watched); });
    Frames(1);
    ClickAt(control);
    Frames(1);
    EXPECT_EQ(ended, std::vector<bool>{false}) << "Skip ends the video unwatched";
    EXPECT_FALSE(mediation.advertShowing());
    EXPECT_EQ(world.time().timeScale, 1);
}

TEST_F(WindowClickTest, ATouchStickFollowsThePointerWhileHeldAndCentresOnRelease) {
    const std::filesystem::path file = folder.Write("stick.json", R"({"objects": [
      {"id": "canvas", "name": "Canvas", "components": [{"type": "touch.TouchControls"},
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}]},
      {"id": "move", "name": "Move", "parent": "canvas", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [200, 200],
         "sizeDelta": [200, 200]}, {"type": "Image"}, {"type": "touch.TouchStick", "stick": "Move"}]}]})");
    ASSERT_TRUE(world.LoadScene(file).ok());
    Frames(1);
    touch::PlayerDevice::lastUsed = touch::Device::TouchScreen;
    const auto stick = [this] { return world.input().stick(static_cast<int>(touch::Stick::Move)); };
    PointerFrame({200, 200}, false);
    PointerFrame({200, 200}, true);
    for (const glm::vec2 at : {glm::vec2{250, 200}, glm::vec2{400, 200}, glm::vec2{200, 150}}) {
        PointerFrame(at, true);
        Frames(1);
        const glm::vec2 want = glm::vec2{std::min(at.x - 200, 100.0f), at.y - 200} / 100.0f;
        EXPECT_NEAR(stick().x, want.x, 1e-4f) << "pointer at " << at.x << ", " << at.y;
        EXPECT_NEAR(stick().y, want.y, 1e-4f) << "pointer at " << at.x << ", " << at.y;
    }
    PointerFrame({200, 150}, false);
    Frames(1);
    EXPECT_EQ(stick(), glm::vec2(0)) << "let go, the stick centres";
}

struct ShippedView {
    const char* name;
    int scene;
    const char* panel;  // shown over the scene's start; null for none
};

bool Within(const engine::SceneObject& object, const engine::SceneObject* ancestor) {
    for (const engine::Node* node = &object.node(); node; node = node->parent()) {
        if (&node->object() == ancestor) {
            return true;
        }
    }
    return false;
}

// Every control the shipped scenes show (the menu with its consent popup, the level at its start) takes a
// press at its centre: none is covered by another widget that catches presses; so does every control of each
// of the level's panels when it is up (what the panel covers is shielded, as it should be).
class ShippedScenePresses : public testing_support::WorldTest,
                            public testing::WithParamInterface<ShippedView> {};

TEST_P(ShippedScenePresses, EveryShownControlTakesAPressAtItsCentre) {
    touch::PlayerDevice::lastUsed = touch::Device::TouchScreen;  // the touch controls are drawn too
    testing_support::TempFolder folder;
    ASSERT_TRUE(world.preferences().Open(folder.path() / "preferences.json", world.log()).ok());
    ASSERT_TRUE(world.LoadSceneByIndex(GetParam().scene).ok());
    Frames(1);
    engine::SceneObject* panel = nullptr;
    if (GetParam().panel) {
        for (const auto& object : world.scene().objects()) {
            panel = object->name() == GetParam().panel ? object.get() : panel;
        }
        ASSERT_NE(panel, nullptr) << GetParam().panel;
        panel->SetActive(true);
    }
    const engine::Rect canvas{{0, 0}, {app::kReferenceHeight * 16 / 9, app::kReferenceHeight}};
    std::vector<WidgetItem> items;
    app::CollectWidgets(world.scene(), canvas, items);
    int controls = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].control && (!panel || Within(*items[i].object, panel))) {
            ++controls;
            const glm::vec2 centre = items[i].rect.position + items[i].rect.size * 0.5f;
            const int target = app::PressTarget(items, centre);
            EXPECT_EQ(target, static_cast<int>(i))
                << items[i].object->name() << " is covered by "
                << (target == kNoPressTarget ? "a widget of no control"
                                             : items[static_cast<size_t>(target)].object->name());
        }
    }
    EXPECT_GE(controls, 2) << "the view has its buttons";
}

INSTANTIATE_TEST_SUITE_P(Window, ShippedScenePresses,
                         testing::Values(ShippedView{"Menu", 0, nullptr}, ShippedView{"Level", 1, nullptr},
                                         ShippedView{"PauseMenu", 1, "Pause Menu"},
                                         ShippedView{"RewardPanel", 1, "Reward Panel"},
                                         ShippedView{"GameOverMenu", 1, "Game Over Menu"},
                                         ShippedView{"TheEndMenu", 1, "The End Menu"},
                                         ShippedView{"QuestionBoard", 1, "Question Board"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
