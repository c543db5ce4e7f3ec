/*
 * Drives both doors from one deadline in game time. The player's entering or leaving the volume
 * only moves the deadline; Update compares the clock with it and moves the opening evenly toward 0
 * or 1, and Turn makes eased door angles of it.
 */
#include "game/hiding/hiding_doors.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/clock.h"
#include "engine/math.h"
#include "engine/node.h"
#include "engine/physics/collider.h"
#include "engine/registration.h"

namespace game {

void HidingDoors::OnTriggerEnter(engine::Collider& other) {
    Open(other);
}

void HidingDoors::OnTriggerExit(engine::Collider& other) {
    Open(other);
}

void HidingDoors::Open(const engine::Collider& other) {
    if (other.object().CompareTag("Player")) {
        // From shut at game time 10, with 0.3 and 0.8 seconds, the doors are open at 10.3 and
        // start to shut at 11.1. Another crossing sets the deadline anew, so they stay open
        // longer.
        shutAt_ = time().gameTime + swingSeconds + openSeconds;
    }
}

void HidingDoors::Update() {
    const float target = time().gameTime < shutAt_ ? 1.0f : 0.0f;
    // An exact comparison works because the clamping below lands on the target itself.
    if (opening_ == target) {
        return;
    }
    // A swing time of zero or less moves the doors fully in one frame and avoids the division.
    const float step = swingSeconds > 0 ? time().deltaTime / swingSeconds : 1.0f;
    opening_ = target > opening_ ? std::min(target, opening_ + step) : std::max(target, opening_ - step);
    Turn();
}

// Eased, so that a leaf starts and stops softly.
void HidingDoors::Turn() const {
    // An opening of 0.25 eases to 0.0625 * 2.5 = 0.156, about 16 of 100 degrees; 0 and 1 stay as
    // they are.
    const float eased = opening_ * opening_ * (3 - 2 * opening_);
    const float angle = glm::radians(openAngle * eased);
    if (engine::Node* left = LeftDoor.get()) {
        left->SetLocalRotation(glm::angleAxis(-angle, engine::kUp));
    }
    if (engine::Node* right = RightDoor.get()) {
        right->SetLocalRotation(glm::angleAxis(angle, engine::kUp));
    }
}

void RegisterHidingDoorTypes() {
    engine::Register<HidingDoors>("game.HidingDoors")
        .Field("LeftDoor", &HidingDoors::LeftDoor)
        .Field("RightDoor", &HidingDoors::RightDoor)
        .Field("openAngle", &HidingDoors::openAngle)
        .Field("swingSeconds", &HidingDoors::swingSeconds)
        .Field("openSeconds", &HidingDoors::openSeconds);
}

}  // namespace game
