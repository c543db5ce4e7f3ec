// An on-screen button of the touch controls, found by its name. The window draws it in the object's
// engine::RectTransform (an engine on-screen button); a touch or click on it is touch::Press / touch::Release
// of its name, and whether it is held is the world's input (engine/input.h), by the button's name.
#pragma once

#include <cstdint>
#include <string>

#include "engine/media/widgets.h"

namespace touch {

class TouchButton : public engine::OnScreenButton {
public:
    // "Drop", "Teleport", "Hide", "Expose", "Mirror", "Crouch", "Interact", "Jump", "Pause", ...
    // The canvas indexes its buttons by name: rename a button that has woken through SetButtonName.
    std::string buttonName;

    void SetButtonName(std::string name);
    // Counts buttons made, woken, renamed and destroyed anywhere: an index of buttons built at one count
    // is still right while the count stands.
    static uint64_t rosterChanges() { return rosterChanges_; }

    void Press() override;
    void Release() override;

    void Constructed() override;
    void Wake() override;
    void OnDestroy() override;

private:
    static uint64_t rosterChanges_;
};

void RegisterTouchButtonTypes();

}  // namespace touch
