/*
 * Makes every widget of the settings screen in code and returns a SettingsWidgets with references
 * to the ones that are read or changed later. BuildSettingsWidgets sets up the hidden root, the
 * tabs and the empty pages, then a local Builder fills the pages, the key dialog and the
 * brightness check, writing each control into that same struct. Control flows back through calls
 * named by strings: a widget holds the name of an operation, run on the screen's component at the
 * target object. The pages must be made before they are filled, because filling them dereferences
 * their references.
 */
#include "app/settings/settings_widgets.h"

#include <any>

#include "app/settings/settings.h"
#include "engine/media/widget_event.h"
#include "engine/scene.h"
#include "touch/keys.h"

namespace app {

namespace {

// Not quite opaque, so a trace of what lies behind still shows; the brightness check covers it
// with solid black instead.
constexpr glm::vec4 kBackdrop{0.03f, 0.03f, 0.04f, 0.97f};
constexpr glm::vec4 kDialog{0.12f, 0.12f, 0.15f, 1};
constexpr glm::vec4 kButton{0.2f, 0.2f, 0.22f, 1};
constexpr glm::vec4 kKeyButton{0.14f, 0.14f, 0.16f, 1};
constexpr glm::vec4 kLabel{0.8f, 0.78f, 0.74f, 1};
constexpr glm::vec4 kKeyName{1, 0.85f, 0.55f, 1};
// The brightness check's eye: a grey a well-set picture shows only just, on black.
constexpr glm::vec4 kSign{0.035f, 0.035f, 0.035f, 1};

constexpr int kTitleFont = 56;
constexpr int kFont = 26;
constexpr int kKeyFont = 22;

// Rows of a page from the top of the canvas, and the two columns of key buttons below the controls'.
constexpr float kFirstRow = -290;
constexpr float kRowStep = 84;
constexpr glm::vec2 kRowBox{480, 56};
constexpr float kFirstKeyRow = -480;
constexpr float kKeyRowStep = 60;
constexpr glm::vec2 kKeyBox{600, 50};
// Half the distance between the column centres. A key box is 600 wide, so each column ends 20
// units from the middle and the gap between them is 40.
constexpr float kKeyColumn = 320;
// The eighth row lies at -480 - 7 * 60 = -900 and its box ends at -925. On a canvas 1080 high the
// status line begins at -938, so a ninth row would run into it.
constexpr int kKeysPerColumn = 8;

// A place on the canvas by its offset from the top middle.
engine::WidgetPlace FromTop(glm::vec2 offset, glm::vec2 size, glm::vec2 pivot = {0.5f, 0.5f}) {
    // Both anchors are the top edge's middle, so going down the canvas means a negative y.
    return {{0.5f, 1}, {0.5f, 1}, pivot, offset, size};
}
engine::WidgetPlace FromBottom(glm::vec2 offset, glm::vec2 size) {
    // Anchored to the bottom edge, so here y is positive and counts upwards to the widget's
    // centre.
    return {{0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, offset, size};
}

engine::SceneObject& Place(engine::SceneObject& parent, std::string name, const engine::WidgetPlace& place) {
    return engine::CreateWidget(parent.scene(), std::move(name), &parent, place);
}

engine::Text& Write(engine::SceneObject& object, std::string text, int size, glm::vec4 color = glm::vec4(1)) {
    auto& label = object.AddComponent<engine::Text>();
    label.text = std::move(text);
    label.fontSize = size;
    label.color = color;
    return label;
}

// Without a sprite name the image keeps the component's own default, which serves for plain areas
// of colour.
engine::Image& Paint(engine::SceneObject& object, glm::vec4 color, const char* sprite = nullptr) {
    auto& image = object.AddComponent<engine::Image>();
    image.color = color;
    if (sprite) {
        image.sprite.name = sprite;
    }
    return image;
}

// Keeps references to both constructor arguments, so it must not outlive them; it is meant as a
// local of the function that owns the struct.
class Builder {
public:
    Builder(const SettingsCalls& calls, SettingsWidgets& widgets) : calls_(calls), widgets_(widgets) {}

    // The compiler does not check the operation's name, so it must match one that the screen's
    // type answers to. The argument travels as std::any, which remembers its exact type: pass an
    // int where the operation takes an int, not an enum or a size_t.
    engine::BoundCall Call(const char* operation, std::any argument = {}) const {
        return {engine::Ref<engine::SceneObject>(calls_.target),
                calls_.screenType,
                operation,
                {std::move(argument)}};
    }

    // A button with its label, making `call`.
    engine::SceneObject& Button(engine::SceneObject& parent, const std::string& text,
                                const engine::WidgetPlace& place, engine::BoundCall call) {
        engine::SceneObject& object = Place(parent, text + " Button", place);
        Paint(object, kButton, "button");
        object.AddComponent<engine::Button>().onClick.calls.push_back(std::move(call));
        Write(Place(object, text + " Label", engine::kFillParent), text, kFont);
        return object;
    }

    // A row of a page: its label on the left of the middle, the control's place on the right.
    engine::SceneObject& Row(engine::SceneObject& page, const std::string& label, int row) {
        // Row 0 is at -290 and each further row is 84 lower, so row 3 is at -290 - 252 = -542.
        const float y = kFirstRow - kRowStep * static_cast<float>(row);
        // The label's right edge is pinned 20 units left of the middle and the control's left edge
        // 20 units right of it, so the gap stays 40 whatever the box width.
        Write(Place(page, label + " Label", FromTop({-20, y}, kRowBox, {1, 0.5f})), label, kFont, kLabel);
        return Place(page, label, FromTop({20, y}, kRowBox, {0, 0.5f}));
    }

    engine::Ref<engine::Slider> Slider(engine::SceneObject& object, float min, float max) {
        auto& slider = object.AddComponent<engine::Slider>();
        slider.minValue = min;
        slider.maxValue = max;
        // Sliders, toggles and dropdowns all make this same call without an argument, so the
        // receiver has to read the widgets to learn which one moved.
        slider.onValueChanged.calls.push_back(Call("Changed"));
        return &slider;
    }
    engine::Ref<engine::Toggle> Toggle(engine::SceneObject& object) {
        auto& toggle = object.AddComponent<engine::Toggle>();
        toggle.onValueChanged.calls.push_back(Call("Changed"));
        return &toggle;
    }
    engine::Ref<engine::Dropdown> Dropdown(engine::SceneObject& object, std::vector<std::string> options) {
        auto& dropdown = object.AddComponent<engine::Dropdown>();
        dropdown.options = std::move(options);
        dropdown.onValueChanged.calls.push_back(Call("Changed"));
        return &dropdown;
    }

    void SoundPage(engine::SceneObject& page, const std::vector<std::string>& textSizes) {
        widgets_.masterVolume = Slider(Row(page, "Master volume", 0), 0, 1);
        widgets_.musicVolume = Slider(Row(page, "Music volume", 1), 0, 1);
        widgets_.effectsVolume = Slider(Row(page, "Effects volume", 2), 0, 1);
        widgets_.subtitles = Toggle(Row(page, "Subtitles", 3));
        widgets_.textSize = Dropdown(Row(page, "Text size", 4), textSizes);
    }

    void PicturePage(engine::SceneObject& page, const std::vector<std::string>& resolutions) {
        widgets_.display = Dropdown(Row(page, "Display", 0), {"In a window", "Full screen"});
        widgets_.resolution = Dropdown(Row(page, "Resolution", 1), resolutions);
        widgets_.vsync = Toggle(Row(page, "Vertical sync", 2));
        widgets_.fieldOfView =
            Slider(Row(page, "Field of view", 3), Settings::kMinFieldOfView, Settings::kMaxFieldOfView);
        widgets_.brightness =
            Slider(Row(page, "Brightness", 4), Settings::kMinBrightness, Settings::kMaxBrightness);
        // Takes the place of row 5, below the five rows above, at -290 - 420 = -710. It has no
        // label of its own, so it is placed directly instead of through Row.
        Button(page, "Check brightness", FromTop({20, kFirstRow - kRowStep * 5}, kRowBox, {0, 0.5f}),
               Call("CheckBrightness"));
    }

    void ControlsPage(engine::SceneObject& page, const BindingTable& rows) {
        widgets_.sensitivity =
            Slider(Row(page, "Look sensitivity", 0), Settings::kMinSensitivity, Settings::kMaxSensitivity);
        widgets_.invertLook = Toggle(Row(page, "Invert look", 1));
        // Runs one step past the last binding, and that extra cell holds the reset button. Two
        // columns of eight give 16 cells, enough for 15 actions and the reset; beyond that, cells
        // would be laid over the second column again.
        for (size_t i = 0; i <= rows.size(); ++i) {
            // Cells fill the left column first: index 7 is its last, at y -900, and index 8 starts
            // the right column at -480.
            const float x = i < kKeysPerColumn ? -kKeyColumn : kKeyColumn;
            const float y = kFirstKeyRow - kKeyRowStep * static_cast<float>(i % kKeysPerColumn);
            const engine::WidgetPlace place = FromTop({x, y}, kKeyBox);
            if (i == rows.size()) {
                Button(page, "Reset keys", place, Call("ResetKeys"));
                break;
            }
            KeyButton(page, rows[i], place);
        }
    }

    // The action's label on the left, its key on the right; pressed, it waits for a new key.
    void KeyButton(engine::SceneObject& page, const kit::Binding& row, const engine::WidgetPlace& place) {
        const std::string label = ActionLabel(row);
        engine::SceneObject& object = Place(page, label + " Key", place);
        Paint(object, kKeyButton, "button");
        // The action's number goes with the click, converted to int because that is the type
        // AwaitKeyFor takes.
        object.AddComponent<engine::Button>().onClick.calls.push_back(
            Call("AwaitKeyFor", static_cast<int>(row.action)));
        Write(Place(object, label + " Action", {{0, 0}, {0.72f, 1}, {0.5f, 0.5f}, {12, 0}, {-12, 0}}), label,
              kKeyFont);
        // Indexed by the action's value, not by the row's position, so a key's text can be found
        // from its action whatever the table's order. The value must therefore be below
        // kButtonActionCount.
        widgets_.keyNames[static_cast<size_t>(row.action)] =
            &Write(Place(object, label + " Key Name", {{0.72f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}),
                   touch::keys::Name(row.key), kKeyFont, kKeyName);
    }

    void Dialog(engine::SceneObject& root) {
        engine::SceneObject& dialog = Place(root, "Key Dialog", FromBottom({0, 560}, {1000, 330}));
        dialog.SetActive(false);
        Paint(dialog, kDialog, "panel");
        widgets_.dialog = &dialog;
        // The text takes the upper 55 percent of the dialog, which leaves the lower part to the
        // buttons, centred at 22 percent of its height.
        widgets_.dialogText = &Write(
            Place(dialog, "Question", {{0, 0.45f}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-60, 0}}), "", kFont + 4);
        // Kept by reference, unlike Cancel, because the dialog also appears without a swap to
        // offer. The buttons are 280 wide at -170 and 170, which leaves 60 units between them.
        widgets_.swapButton =
            &Button(dialog, "Swap", {{0.5f, 0.22f}, {0.5f, 0.22f}, {0.5f, 0.5f}, {-170, 0}, {280, 64}},
                    Call("SwapKeys"));
        Button(dialog, "Cancel", {{0.5f, 0.22f}, {0.5f, 0.22f}, {0.5f, 0.5f}, {170, 0}, {280, 64}},
               Call("Back"));
    }

    void Check(engine::SceneObject& root) {
        engine::SceneObject& check = Place(root, "Brightness Check", engine::kFillParent);
        check.SetActive(false);
        // Solid black, since the sign is judged against it; a see-through backdrop would change
        // how faint it looks.
        Paint(check, {0, 0, 0, 1});
        widgets_.check = &check;
        Write(Place(check, "Check Title", FromTop({0, -140}, {1400, 80})), "Brightness",
              kTitleFont);
        Write(Place(check, "Check Help", FromTop({0, -240}, {1400, 100})),
              "Adjust the brightness until the eye below is barely visible.", kFont + 6, kLabel);
        Paint(Place(check, "Sign", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, {300, 300}}), kSign,
              "brightness_sign")
            .raycastTarget = false;
        // A second slider for the brightness, with the same range as the Picture page's. Both
        // report the same change, so whoever reads them must know which of the two is in use.
        widgets_.checkBrightness = Slider(Place(check, "Check Brightness", FromBottom({0, 260}, {640, 56})),
                                          Settings::kMinBrightness, Settings::kMaxBrightness);
        Button(check, "Done", FromBottom({0, 150}, {320, 64}), Call("Back"));
    }

private:
    const SettingsCalls& calls_;
    SettingsWidgets& widgets_;
};

}  // namespace

SettingsWidgets BuildSettingsWidgets(const SettingsCalls& calls, engine::SceneObject& parent,
                                     const std::vector<std::string>& textSizes,
                                     const std::vector<std::string>& resolutions, const BindingTable& rows) {
    SettingsWidgets widgets;
    Builder build(calls, widgets);
    engine::SceneObject& root = Place(parent, "Settings Screen", engine::kFillParent);
    root.SetActive(false);
    widgets.panel = &root;
    Paint(root, kBackdrop);
    Write(Place(root, "Title", FromTop({0, -70}, {1000, 90})), "Settings", kTitleFont);
    // The order is shared by the tabs, the page array, the index given to ShowPage and the three
    // page calls below; a new page needs all of them and kPageCount changed together.
    const char* const names[] = {"Sound", "Picture", "Controls"};
    for (int i = 0; i < SettingsWidgets::kPageCount; ++i) {
        const auto at = static_cast<size_t>(i);
        // The tabs lie at -300, 0 and 300; being 280 wide, they are 20 units apart.
        engine::SceneObject& tab =
            build.Button(root, names[i], FromTop({300.0f * static_cast<float>(i - 1), -170}, {280, 64}),
                         build.Call("ShowPage", i));
        // Button has already painted the object, so its image is there to be found.
        widgets.tabs[at] = tab.GetComponent<engine::Image>();
        widgets.pages[at] = &Place(root, std::string(names[i]) + " Page", engine::kFillParent);
        widgets.pages[at]->SetActive(i == 0);
    }
    build.SoundPage(*widgets.pages[0], textSizes);
    build.PicturePage(*widgets.pages[1], resolutions);
    build.ControlsPage(*widgets.pages[2], rows);
    widgets.status = &Write(Place(root, "Status", FromBottom({0, 120}, {1400, 44})), "", kFont, kKeyName);
    build.Button(root, "Back", FromBottom({0, 55}, {320, 64}), build.Call("Back"));
    build.Dialog(root);
    build.Check(root);
    return widgets;
}

}  // namespace app
