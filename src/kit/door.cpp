/*
 * Turns a hinged leaf between its closed rotation and swingAngle, and works out where a player
 * standing in its path has to move. Wake records the closed rotation that Place and ClearOfSweep
 * both measure from, so it must run before either. Opening passes the two locks first and is then
 * left to Openable.
 */
#include "kit/door.h"

#include <cmath>

#include "engine/node.h"
#include "engine/registration.h"
#include "kit/player.h"
#include "kit/player_controller.h"
#include "kit/setting_checks.h"

namespace kit {

namespace {

constexpr glm::vec3 kUp{0, 1, 0};
// Room kept between the player and the swept area, on top of the player's own radius.
constexpr float kClearanceMargin = 0.05f;

glm::vec3 Flat(glm::vec3 v) {
    return {v.x, 0, v.z};
}

float PlayerRadius() {
    Player* player = Player::Instance();
    PlayerController* controller = player ? player->controller() : nullptr;
    return controller ? controller->radius : 0;
}

// Angle in degrees from `from` to `to` about the up axis, in the sense of a positive turn, in [0, 360).
float TurnAngle(glm::vec3 from, glm::vec3 to) {
    // atan2 gives -180 to 180, so negative angles are wrapped: from +X to +Z it yields -90,
    // returned as 270.
    const float degrees = glm::degrees(std::atan2(glm::dot(glm::cross(from, to), kUp), glm::dot(from, to)));
    return degrees < 0 ? degrees + 360 : degrees;
}

}  // namespace

void Door::Wake() {
    closedRotation_ = node().localRotation();
    if (SettingsValid(*this, {{swingAngle != 0 && std::abs(swingAngle) <= 360,
                               "swingAngle must not be 0 nor beyond 360 either way"},
                              {leafWidth > 0, "leafWidth must be above 0"}})) {
        Openable::Wake();
    }
}

void Door::Open() {
    // The external lock is tested first, so its message is the one shown when both locks hold.
    const std::string* refusal = externallyLocked ? &externalLockMessage : locked ? &lockedMessage : nullptr;
    if (!refusal) {
        Openable::Open();
        return;
    }
    Refuse(*refusal, lockedSound);
}

bool Door::ExternalUnlock() {
    externallyLocked = false;
    return true;
}

void Door::Place(float amount) {
    // Multiplying on the right turns the leaf about its own closed up axis; an amount of 0.5 with
    // swingAngle 90 gives 45 degrees.
    node().SetLocalRotation(closedRotation_ * glm::angleAxis(glm::radians(swingAngle * amount), kUp));
}

bool Door::ClearOfSweep(glm::vec3 position, glm::vec3& clearPosition) const {
    const engine::Node* parent = node().parent();
    // Built from the parent and the recorded rotation, because the node's own rotation may already
    // be partly open.
    const glm::quat closedWorld = (parent ? parent->rotation() : glm::quat(1, 0, 0, 0)) * closedRotation_;
    const glm::vec3 hinge = node().position();
    const glm::vec3 closedLeaf = glm::normalize(Flat(closedWorld * glm::vec3(1, 0, 0)));
    const glm::vec3 offset = Flat(position - hinge);
    const float distance = glm::length(offset);
    const float clearDistance = leafWidth + PlayerRadius() + kClearanceMargin;
    if (distance >= clearDistance) {
        return false;
    }
    // A negative swing turns the other way: measure the player's angle in the swing's own sense.
    const bool positive = swingAngle > 0;
    // A player exactly on the hinge has no direction; the closed leaf's stands in, which avoids
    // dividing by zero and counts as inside the sweep.
    const glm::vec3 toPlayer = distance > 0 ? offset / distance : closedLeaf;
    const float angle = positive ? TurnAngle(closedLeaf, toPlayer) : TurnAngle(toPlayer, closedLeaf);
    if (angle > std::abs(swingAngle)) {
        return false;
    }
    // Moves the player straight out from the hinge at unchanged height: with a clear distance of
    // 1.35 and the player at 0.8, by 0.55.
    clearPosition = position + toPlayer * (clearDistance - distance);
    return true;
}

void RegisterDoorTypes() {
    engine::Register<Door>("kit.Door")
        .Base<Openable>()
        .Field("swingAngle", &Door::swingAngle)
        .Field("leafWidth", &Door::leafWidth)
        .Field("locked", &Door::locked)
        .Field("lockedMessage", &Door::lockedMessage)
        .Field("externallyLocked", &Door::externallyLocked)
        .Field("externalLockMessage", &Door::externalLockMessage)
        .Field("lockedSound", &Door::lockedSound)
        .Operation("Lock", &Door::Lock)
        .Operation("Unlock", &Door::Unlock)
        .Operation("ExternalUnlock", &Door::ExternalUnlock);
}

}  // namespace kit
