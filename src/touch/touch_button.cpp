#include "touch/touch_button.h"

#include <utility>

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
