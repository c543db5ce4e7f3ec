#include "kit/openable.h"

#include <algorithm>

#include "engine/registration.h"

namespace kit {

Openable::Openable() {
    interactionText = "Open";
}

void Openable::Open() {
    if (target_ == 1) {
        return;
    }
    target_ = 1;
    MovePlayerClear();
}

void Openable::Close() {
    target_ = 0;
}

std::string_view Openable::prompt() const {
    return isOpen() ? std::string_view(closeText) : interactionText;
}

void Openable::Interact(InteractionManager&) {
    if (isOpen()) {
        Close();
    } else {
        Open();
    }
}

void Openable::Wake() {
    Place(amount_);
}

void Openable::Update() {
    if (!isMoving()) {
        return;
    }
    const float step = moveSeconds > 0 ? time().deltaTime / moveSeconds : 1.0f;
    amount_ = target_ > amount_ ? std::min(target_, amount_ + step) : std::max(target_, amount_ - step);
    Place(amount_);
}

void Openable::MovePlayerClear() {}

void RegisterOpenableTypes() {
    engine::Register<Openable>("kit.Openable")
        .Base<Interactable>()
        .Field("moveSeconds", &Openable::moveSeconds)
        .Field("closeText", &Openable::closeText)
        .Operation("Open", &Openable::Open)
        .Operation("Close", &Openable::Close);
}

}  // namespace kit
