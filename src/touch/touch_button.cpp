#include "touch/touch_button.h"

#include <utility>

#include "engine/clock.h"
#include "engine/registration.h"
#include "touch/touch_input.h"

namespace touch {

uint64_t TouchButton::rosterChanges_ = 0;

void TouchButton::SetButtonName(std::string name) {
    buttonName = std::move(name);
    ++rosterChanges_;
}

// Made and woken both count: a scene file sets the name between the two, a test right after both.
void TouchButton::Constructed() {
    ++rosterChanges_;
}

void TouchButton::Wake() {
    ++rosterChanges_;
}

void TouchButton::OnDestroy() {
    ++rosterChanges_;
}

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

void TouchButton::Press() {
    touch::Press(world(), buttonName);
}

void TouchButton::Release() {
    touch::Release(world(), buttonName);
}

void RegisterTouchButtonTypes() {
    engine::Register<TouchButton>("touch.TouchButton")
        .Base<engine::OnScreenButton>()
        .Field("buttonName", &TouchButton::buttonName);
}

}  // namespace touch
