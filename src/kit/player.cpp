/*
 * Keeps the current player in one static reference that waking claims, and looks its controllers
 * up afresh at each call instead of storing them.
 */
#include "kit/player.h"

#include "engine/instance_slot.h"
#include "engine/registration.h"
#include "kit/look_controller.h"
#include "kit/player_controller.h"

namespace kit {

engine::Ref<Player> Player::instance_;

Player* Player::Instance() {
    return instance_.get();
}

void Player::Wake() {
    engine::ClaimInstance(instance_, *this);
}

PlayerController* Player::controller() const {
    return object().GetComponent<PlayerController>();
}

LookController* Player::lookController() const {
    return object().GetComponent<LookController>();
}

void RegisterPlayerTypes() {
    engine::Register<Player>("kit.Player");
}

// A friend of the class because the reference it empties is private.
void ResetPlayerStatics() {
    Player::instance_ = nullptr;
}

}  // namespace kit
