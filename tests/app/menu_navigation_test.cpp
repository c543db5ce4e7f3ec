// The menus worked with keys: the focus walks among the controls a press could reach, left and right change
// a slider or a dropdown, Enter uses the control, and a panel over the menu takes the focus until it closes.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/window/menu_navigation.h"
#include "app/window/ui_view.h"
#include "engine/scene.h"
#include "support/test_world.h"

namespace {

using app::MenuCommand;

// A column on a 1000 × 1080 canvas: Start, a slider, a dropdown and a toggle, then Settings and Quit side by
// side; a popup with its own button, hidden, over the lower half. Start and Quit show a marker when clicked.
class MenuNavigationTest : public testing_support::WorldTest {
protected:
    MenuNavigationTest() {
        // Anchored positions count upward from the canvas centre, so Start at 400 is the top
        // control. The popup, 500 high around -100, spans -350 to 150: it covers Fog at 100 and
        // the Settings and Quit row at 0, and leaves Size at 200 and those above it in the open.
        // Started and Quitted begin inactive, and only the onClick of Start and Quit turns them
        // on, so their flags tell whether a click happened.
        const std::filesystem::path file = folder.Write("menu.json", R"({"objects": [
          {"id": "started", "name": "Started", "active": false},
          {"id": "quitted", "name": "Quitted", "active": false},
          {"id": "canvas", "name": "Canvas", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}]},
          {"id": "start", "name": "Start", "parent": "canvas", "components": [
            {"type": "RectTransform", "anchoredPosition": [0, 400], "sizeDelta": [300, 60]}, {"type": "Image"},
            {"type": "Button", "onClick": [{"target": "started", "type": "SceneObject", "operation": "SetActive",
                                            "argument": true}]}]},
          {"id": "volume", "name": "Volume", "parent": "canvas", "components": [
            {"type": "RectTransform", "anchoredPosition": [20, 300], "sizeDelta": [300, 40]},
            {"type": "Slider", "minValue": 0, "maxValue": 1, "value": 0.5}]},
          {"id": "size", "name": "Size", "parent": "canvas", "components": [
            {"type": "RectTransform", "anchoredPosition": [0, 200], "sizeDelta": [300, 40]},
            {"type": "Dropdown", "options": ["Small", "Normal", "Large"], "value": 1}]},
          {"id": "fog", "name": "Fog", "parent": "canvas", "components": [
            {"type": "RectTransform", "anchoredPosition": [0, 100], "sizeDelta": [300, 40]}, {"type": "Toggle"}]},
          {"id": "settings", "name": "Settings", "parent": "canvas", "components": [
            {"type": "RectTransform", "anchoredPosition": [-80, 0], "sizeDelta": [150, 60]}, {"type": "Image"},
            {"type": "Button"}]},
          {"id": "quit", "name": "Quit", "parent": "canvas", "components": [
            {"type": "RectTransform", "anchoredPosition": [80, 0], "sizeDelta": [150, 60]}, {"type": "Image"},
            {"type": "Button", "onClick": [{"target": "quitted", "type": "SceneObject", "operation": "SetActive",
                                            "argument": true}]}]},
          {"id": "popup", "name": "Popup", "parent": "canvas", "active": false, "components": [
            {"type": "RectTransform", "anchoredPosition": [0, -100], "sizeDelta": [800, 500]}, {"type": "Image"}]},
          {"id": "ok", "name": "OK", "parent": "popup", "components": [
            {"type": "RectTransform", "sizeDelta": [200, 60]}, {"type": "Image"}, {"type": "Button"}]}]})");
        // A constructor cannot use gtest's ASSERT macros, which return from the function, so a
        // failed load is recorded here and the test body still runs.
        const engine::Status loaded = world.LoadScene(file);
        EXPECT_TRUE(loaded.ok()) << loaded.message();
    }

    // One frame of the window: the keys since the last, then what they changed.
    void Press(std::initializer_list<MenuCommand> commands) {
        // The whole list is queued before Apply runs once, so several commands in one Press are
        // worked off in a single frame against the same collected items.
        for (const MenuCommand command : commands) {
            navigation.Queue(command);
        }
        std::vector<app::WidgetItem> items;
        app::CollectWidgets(world.scene(), canvas, items);
        // Apply hands back its changes as functions, and they run only after it has returned, so a
        // callback that switches objects on or off cannot disturb the item list while Apply is
        // using it.
        std::vector<std::function<void()>> later;
        navigation.Apply(items, later);
        for (const auto& change : later) {
            change();
        }
    }

    std::string Focused() const {
        const engine::Component* focused = navigation.focused();
        return focused ? focused->object().name() : "nothing";
    }
    // Looks through the full object list, inactive ones included, since Started, Quitted and Popup
    // are asked for while hidden. An unknown name throws, which gtest reports as a failure of the
    // test.
    engine::SceneObject& Named(const char* name) {
        for (const auto& object : world.scene().objects()) {
            if (object->name() == name) {
                return *object;
            }
        }
        throw std::runtime_error(name);
    }

    testing_support::TempFolder folder;
    const engine::Rect canvas{{0, 0}, {1000, app::kReferenceHeight}};
    // Remembers the focus from one Press to the next; gtest builds a new fixture for each test, so
    // each starts with no focus.
    app::MenuNavigation navigation;
};

TEST_F(MenuNavigationTest, TheFocusWalksTheMenuAndEachControlIsUsedAsItsKindIs) {
    Press({});
    EXPECT_EQ(Focused(), "nothing") << "no focus before a key";
    Press({MenuCommand::Down});
    EXPECT_EQ(Focused(), "Start") << "the first key gives the top control the focus";
    Press({MenuCommand::Activate});
    EXPECT_TRUE(Named("Started").activeSelf()) << "Enter clicks a button";

    Press({MenuCommand::Down});
    EXPECT_EQ(Focused(), "Volume");
    // From 0.5 the four steps give 0.55, 0.6, 0.55 and 0.6. They have to add up within the frame:
    // if each counted from the value at its start, the last Right would leave 0.55.
    Press({MenuCommand::Right, MenuCommand::Right, MenuCommand::Left, MenuCommand::Right});
    EXPECT_FLOAT_EQ(Named("Volume").GetComponent<engine::Slider>()->value(), 0.6f) << "a twentieth a step";
    // Left acts on the control that Down has just reached in the same frame, taking the dropdown
    // from option 1 to 0.
    Press({MenuCommand::Down, MenuCommand::Left});
    EXPECT_EQ(Focused(), "Size");
    EXPECT_EQ(Named("Size").GetComponent<engine::Dropdown>()->value(), 0);
    Press({MenuCommand::Activate, MenuCommand::Activate});
    EXPECT_EQ(Named("Size").GetComponent<engine::Dropdown>()->value(), 2) << "Enter goes to the next option";
    Press({MenuCommand::Activate});
    EXPECT_EQ(Named("Size").GetComponent<engine::Dropdown>()->value(), 0) << "and round to the first";

    Press({MenuCommand::Down, MenuCommand::Activate});
    EXPECT_EQ(Focused(), "Fog");
    EXPECT_TRUE(Named("Fog").GetComponent<engine::Toggle>()->isOn()) << "Enter flips a toggle";
    Press({MenuCommand::Down});
    EXPECT_EQ(Focused(), "Settings") << "down to the nearer of the two side by side";
    // On a button, Right moves the focus, while on the slider and the dropdown above it changed
    // the value.
    Press({MenuCommand::Right});
    EXPECT_EQ(Focused(), "Quit") << "left and right move along a row of buttons";
    // Quit is the last control to the right and at the bottom, and the focus does not wrap round.
    // The popup's OK button lies lower still, at -100, but is hidden and so out of reach.
    Press({MenuCommand::Right, MenuCommand::Down});
    EXPECT_EQ(Focused(), "Quit") << "nothing further that way";
    Press({MenuCommand::Up, MenuCommand::Up});
    EXPECT_EQ(Focused(), "Size");
}

TEST_F(MenuNavigationTest, APanelOverTheMenuTakesTheFocusUntilItCloses) {
    // The first Down only lands on Start; the other three pass Volume and Size to reach Fog, which
    // the popup will cover.
    Press({MenuCommand::Down, MenuCommand::Down, MenuCommand::Down, MenuCommand::Down});
    ASSERT_EQ(Focused(), "Fog");
    Named("Popup").SetActive(true);
    // The navigation learns of the scene only through the items Press collects, so a frame without
    // keys is needed before the focus can be read again.
    Press({});
    EXPECT_EQ(Focused(), "nothing") << "the focus under the popup is not shown";
    Press({MenuCommand::Down});
    EXPECT_EQ(Focused(), "OK") << "a key goes to the popup's own control";
    // Size, Volume and Start lie above OK and outside the popup's rectangle, so a search by
    // position alone would find them.
    Press({MenuCommand::Up, MenuCommand::Up});
    EXPECT_EQ(Focused(), "OK") << "not to Start or the slider beside it";
    Press({MenuCommand::Down, MenuCommand::Up, MenuCommand::Right});
    EXPECT_EQ(Focused(), "OK") << "the keys stay on the popup";
    Named("Popup").SetActive(false);
    Press({});
    EXPECT_EQ(Focused(), "Fog") << "the focus the popup took comes back";
    Press({MenuCommand::Up, MenuCommand::Up, MenuCommand::Up});
    EXPECT_EQ(Focused(), "Start");
    // Start spans 370 to 430, well above the popup's top edge at 150, so the popup claims the keys
    // even from a control it does not cover.
    Named("Popup").SetActive(true);
    Press({MenuCommand::Down});
    EXPECT_EQ(Focused(), "OK") << "the popup takes the focus from Start beside it too";
    Named("Popup").SetActive(false);
    Press({});
    EXPECT_EQ(Focused(), "Start");
    Named("Quit").GetComponent<engine::Button>()->interactable = false;
    // Four Downs lead from Start to Settings, and Right then finds Quit disabled and stays.
    Press({MenuCommand::Down, MenuCommand::Down, MenuCommand::Down, MenuCommand::Down, MenuCommand::Right});
    EXPECT_EQ(Focused(), "Settings") << "a control the player may not use is passed by";
    // Settings has no onClick, so Quitted could come on only if the key had reached Quit.
    Press({MenuCommand::Activate});
    EXPECT_FALSE(Named("Quitted").activeSelf());
}

}  // namespace
