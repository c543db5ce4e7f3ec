// An on-screen button of the touch controls, found by its name. The window draws it in the object's
// engine::RectTransform; a touch or click on it is touch::Press / touch::Release of its name.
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

    // Per-frame queries: went down / went up are true during exactly one frame per press / release.
    bool GetButtonDown() const;
    bool GetButton() const { return held_; }
    bool GetButtonUp() const;

    // What touch::Press / touch::Release record: the change shows in the frame after `frame`.
    void RecordPress(uint64_t frame);
    void RecordRelease(uint64_t frame);

    void Press() override;
    void Release() override;

    void Constructed() override;
    void Wake() override;
    void OnDestroy() override;

private:
    static uint64_t rosterChanges_;

    bool held_ = false;
    uint64_t downFrame_ = 0;
    uint64_t upFrame_ = 0;
};

void RegisterTouchButtonTypes();

}  // namespace touch
