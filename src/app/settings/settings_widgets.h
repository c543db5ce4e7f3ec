// The settings screen's widgets: where the controls of each page sit, their texts, and the operations of
// the screen they call. Laid out for the 1080-unit-high canvas of the scenes, centred whatever its width.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "app/settings/key_bindings.h"
#include "engine/media/widgets.h"
#include "engine/ref.h"

namespace app {

struct SettingsWidgets {
    static constexpr int kPageCount = 3;  // sound, picture, controls

    engine::Ref<engine::SceneObject> panel;  // the whole screen
    std::array<engine::Ref<engine::SceneObject>, kPageCount> pages;
    std::array<engine::Ref<engine::Image>, kPageCount> tabs;
    engine::Ref<engine::Slider> masterVolume, musicVolume, effectsVolume, fieldOfView, brightness,
        sensitivity, checkBrightness;
    engine::Ref<engine::Toggle> subtitles, vsync, invertLook;
    engine::Ref<engine::Dropdown> textSize, display, resolution;
    std::array<engine::Ref<engine::Text>, kit::kButtonActionCount> keyNames;
    engine::Ref<engine::SceneObject> dialog, swapButton, check;
    engine::Ref<engine::Text> dialogText, status;
};

// The operations the widgets call: those of the screen's component type, on `target`.
struct SettingsCalls {
    const char* screenType;
    engine::SceneObject* target;
};

// Builds the screen, hidden, as a full-screen widget under `parent`: the pages with `textSizes` and
// `resolutions` by name and a key button for each row of `rows`, the dialog and the brightness check. Of the
// pages the first shows; the dialog and the check are hidden.
SettingsWidgets BuildSettingsWidgets(const SettingsCalls& calls, engine::SceneObject& parent,
                                     const std::vector<std::string>& textSizes,
                                     const std::vector<std::string>& resolutions, const BindingTable& rows);

}  // namespace app
