#include "touch/touch_button.h"

#include <utility>

#include "engine/registration.h"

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

void RegisterTouchButtonTypes() {
    engine::Register<TouchButton>("touch.TouchButton").Field("buttonName", &TouchButton::buttonName);
}

}  // namespace touch
