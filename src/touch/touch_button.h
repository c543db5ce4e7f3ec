// An on-screen button of the touch controls, found by its name. The window draws it in the object's
// engine::RectTransform and turns touches and clicks on it into touch::Press / touch::Release.
#pragma once

#include <cstdint>
#include <string>

#include "engine/component.h"

namespace touch {

class TouchButton : public engine::Component {
public:
    // "Drop", "Teleport", "Hide", "Expose", "Mirror", "Crouch", "Interact", "Jump", "Pause", ...
    std::string buttonName;

    // Per-frame queries: went down / went up are true during exactly one frame per press / release.
    bool GetButtonDown() const;
    bool GetButton() const { return held_; }
    bool GetButtonUp() const;

    // What touch::Press / touch::Release record: the change shows in the frame after `frame`.
    void RecordPress(uint64_t frame);
    void RecordRelease(uint64_t frame);

private:
    bool held_ = false;
    uint64_t downFrame_ = 0;
    uint64_t upFrame_ = 0;
};

void RegisterTouchButtonTypes();

}  // namespace touch
