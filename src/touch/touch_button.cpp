#include "touch/touch_button.h"

#include "engine/clock.h"
#include "engine/registration.h"

namespace touch {

bool TouchButton::GetButtonDown() const {
    return downFrame_ != 0 && downFrame_ == time().frameCount;
}

bool TouchButton::GetButtonUp() const {
    return upFrame_ != 0 && upFrame_ == time().frameCount;
}

void TouchButton::RecordPress(uint64_t frame) {
    if (held_) {
        return;
    }
    held_ = true;
    downFrame_ = frame + 1;
}

void TouchButton::RecordRelease(uint64_t frame) {
    if (!held_) {
        return;
    }
    held_ = false;
    upFrame_ = frame + 1;
}

void RegisterTouchButtonTypes() {
    engine::Register<TouchButton>("touch.TouchButton").Field("buttonName", &TouchButton::buttonName);
}

}  // namespace touch
