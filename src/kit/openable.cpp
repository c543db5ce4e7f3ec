/*
 * Moves a part between closed and open as an amount from 0 to 1 that chases a target of exactly 0
 * or 1. Opening or closing sets the target; later updates step the amount, place the part and
 * carry along a player caught in the sweep. Closing or disabling breaks that carrying off and ends
 * its cut-scene.
 */
#include "kit/openable.h"

#include <algorithm>

#include "engine/node.h"
#include "engine/registration.h"
#include "kit/interaction_manager.h"
#include "kit/player.h"
#include "kit/setting_checks.h"

namespace kit {

Openable::Openable() {
    interactionText = "Open";
}

void Openable::Open() {
    // A repeated call must not restart the sound or take the player's start point again in
    // mid-sweep.
    if (target_ == 1) {
        return;
    }
    target_ = 1;
    PlaySound(openSound);
    StartClearingPlayer();
}

void Openable::Close() {
    // Closing what is already closed is silent but still releases the player.
    if (target_ != 0) {
        PlaySound(closeSound);
    }
    target_ = 0;
    StopClearingPlayer();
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
    if (SettingsValid(*this, {{moveSeconds >= 0, "moveSeconds must not be negative"}})) {
        Place(amount_);
    }
}

void Openable::Update() {
    if (!isMoving()) {
        return;
    }
    // With moveSeconds 2 and a deltaTime of 0.5 the step is 0.25; at 0 one update goes the whole
    // way. The min and max land exactly on the target, which the equality tests rely on.
    const float step = moveSeconds > 0 ? time().deltaTime / moveSeconds : 1.0f;
    amount_ = target_ > amount_ ? std::min(target_, amount_ + step) : std::max(target_, amount_ - step);
    Place(amount_);
    StepClearingPlayer();
}

void Openable::OnDisable() {
    StopClearingPlayer();
}

void Openable::StartClearingPlayer() {
    Player* player = Player::Instance();
    glm::vec3 clearPosition;
    // Fully open is refused here because the progress later divides by 1 minus this start amount.
    if (!player || amount_ >= 1 || !ClearOfSweep(player->node().position(), clearPosition)) {
        return;
    }
    clearing_ = &player->node();
    clearFrom_ = player->node().position();
    clearTo_ = clearPosition;
    clearStartAmount_ = amount_;
    // A cut-scene of its own, even over another one: a menu that closes meanwhile must not free the player
    // mid-sweep, nor the sweep's end free them behind a menu.
    InteractionManager* manager = InteractionManager::Instance();
    if (manager && !holdsCutScene_) {
        manager->BeginCutScene(false);
        holdsCutScene_ = true;
    }
}

void Openable::StepClearingPlayer() {
    engine::Node* player = clearing_.get();
    if (!player) {
        StopClearingPlayer();
        return;
    }
    // The player keeps pace with the opening, so they are clear when it is fully open.
    const float progress = (amount_ - clearStartAmount_) / (1 - clearStartAmount_);
    // Started at 0.2 and now at 0.6, progress is 0.4 / 0.8, so the player is halfway.
    player->SetPosition(glm::mix(clearFrom_, clearTo_, progress));
    if (amount_ == 1) {
        StopClearingPlayer();
    }
}

void Openable::StopClearingPlayer() {
    clearing_ = nullptr;
    if (!holdsCutScene_) {
        return;
    }
    // Cleared before the manager is called, so a stop made during that call ends nothing twice.
    holdsCutScene_ = false;
    if (InteractionManager* manager = InteractionManager::Instance()) {
        manager->EndCutScene(false);
    }
}

void RegisterOpenableTypes() {
    engine::Register<Openable>("kit.Openable")
        .Base<Interactable>()
        .Field("moveSeconds", &Openable::moveSeconds)
        .Field("closeText", &Openable::closeText)
        .Field("openSound", &Openable::openSound)
        .Field("closeSound", &Openable::closeSound)
        .Operation("Open", &Openable::Open)
        .Operation("Close", &Openable::Close);
}

}  // namespace kit
