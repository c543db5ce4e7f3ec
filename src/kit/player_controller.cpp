#include "kit/player_controller.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/clock.h"
#include "engine/faults.h"
#include "engine/log.h"
#include "engine/media/light.h"
#include "engine/node.h"
#include "engine/physics/physics_scene.h"
#include "engine/registration.h"
#include "engine/scene.h"
#include "kit/input_manager.h"
#include "kit/look_controller.h"
#include "kit/setting_checks.h"

namespace kit {

engine::Delegate<bool> PlayerController::onCrouchToggled;

namespace {

constexpr glm::vec3 kUp{0, 1, 0};
// The sweeps use a capsule this much thinner than the player's, so that after each move the player's
// capsule is in contact at most and the next sweep never starts inside what it stopped at.
constexpr float kSkin = 0.01f;
// The sweep's contact may lie a hair past the surface (its GJK works to a tenth of a millimetre), so the skin
// is kept from a millimetre short of it.
constexpr float kContactTolerance = 0.001f;
constexpr int kSlides = 3;

glm::vec3 Flat(glm::vec3 v) {
    return engine::SafeNormalize(glm::vec3(v.x, 0, v.z));
}

}  // namespace

void PlayerController::Wake() {
    const std::array<float, 8> lengths{walkSpeed,      runSpeed,        crouchSpeed, jumpSpeed,
                                       standingHeight, crouchingHeight, stepHeight,  radius};
    SettingsValid(*this, {{std::all_of(lengths.begin(), lengths.end(), [](float v) { return v >= 0; }),
                           "speeds and lengths must not be below 0"},
                          {radius > kSkin, "the radius must be above the 0.01 skin kept to walls"},
                          {crouchingHeight <= standingHeight, "crouching must be no taller than standing"}});
}

void PlayerController::Start() {
    if (const LookController* look = object().GetComponent<LookController>(); look && look->camera) {
        standingCameraY_ = look->camera->localPosition().y;
    }
    FitColliderAndCamera();
}

void PlayerController::Update() {
    const InputManager* input = InputManager::Instance();
    if (!input) {
        ReportFault(warnedNoInput_, *this, "no kit.InputManager in the scene; the player does not move");
        return;
    }
    if (!frozen_) {
        const float dt = time().deltaTime;
        ReadCrouch(*input);
        Walk(*input, dt);
        Fall(*input, dt);
    }
    FollowMirror(*input);
    SwitchFlashlight(*input);
}

void PlayerController::ReadCrouch(const InputManager& input) {
    if (crouchToggle) {
        if (!input.GetButtonDown(Action::Crouch) || (crouching_ && !HasHeadRoom())) {
            return;
        }
        SetCrouching(!crouching_);
        onCrouchToggled(crouching_);
        return;
    }
    const bool wanted = input.GetButton(Action::Crouch);
    if (wanted != crouching_ && (wanted || HasHeadRoom())) {
        SetCrouching(wanted);
    }
}

void PlayerController::SetCrouching(bool crouching) {
    crouching_ = crouching;
    FitColliderAndCamera();
}

bool PlayerController::HasHeadRoom() const {
    const float rise = standingHeight - crouchingHeight;
    return FreeDistance(node().position(), kUp, rise) >= rise;
}

// The player's own capsule collider, if it has one, and its camera follow the crouch.
void PlayerController::FitColliderAndCamera() {
    if (auto* collider = object().GetComponent<engine::CapsuleCollider>()) {
        collider->height = height();
        collider->center = {0, 0.5f * height(), 0};
    }
    if (const LookController* look = object().GetComponent<LookController>(); look && look->camera) {
        glm::vec3 eye = look->camera->localPosition();
        eye.y = standingCameraY_ - (standingHeight - height());
        look->camera->SetLocalPosition(eye);
    }
}

void PlayerController::Walk(const InputManager& input, float dt) {
    const glm::vec2 stick = input.move();
    const float speed = crouching_ ? crouchSpeed : input.GetButton(Action::Run) ? runSpeed : walkSpeed;
    const glm::vec3 motion =
        (Flat(node().right()) * stick.x + Flat(node().forward()) * stick.y) * (speed * dt);
    if (engine::SquaredLength(motion) > 0) {
        node().SetPosition(MoveAlong(node().position(), motion));
    }
}

void PlayerController::Fall(const InputManager& input, float dt) {
    if (grounded_ && !crouching_ && input.GetButtonDown(Action::Jump)) {
        verticalSpeed_ = jumpSpeed;
    }
    verticalSpeed_ += engine::kGravity.y * dt;
    const glm::vec3 feet = node().position();
    const float distance = std::abs(verticalSpeed_) * dt;
    if (verticalSpeed_ > 0) {
        const float free = FreeDistance(feet, kUp, distance);
        if (free < distance) {
            verticalSpeed_ = 0;  // head against a ceiling
        }
        grounded_ = false;
        node().SetPosition(feet + kUp * free);
        return;
    }
    // On the ground the player follows it down small drops (a step down) instead of bouncing over them.
    const float reach = distance + (grounded_ ? stepHeight : 0);
    const float free = FreeDistance(feet, -kUp, reach);
    grounded_ = free < reach;
    if (grounded_) {
        verticalSpeed_ = 0;
        node().SetPosition(feet - kUp * free);
    } else {
        node().SetPosition(feet - kUp * distance);
    }
}

glm::vec3 PlayerController::MoveAlong(glm::vec3 feet, glm::vec3 motion) const {
    const glm::vec3 wanted = motion;
    for (int slide = 0; slide < kSlides; ++slide) {
        const float length = glm::length(motion);
        if (length < 1e-5f) {
            break;
        }
        const glm::vec3 direction = motion / length;
        const SweepResult sweep = Sweep(feet, direction, length);
        const float free = sweep.free;
        const glm::vec3 reached = feet + direction * free;
        if (free >= length) {
            return reached;
        }
        glm::vec3 stepped;
        if (grounded_ && StepUp(feet, motion, free, stepped)) {
            return stepped;
        }
        // The facing of the contact, also where the capsule meets an edge or a corner that no ray along the
        // move would touch; a floor or ceiling contact has none across the move.
        const glm::vec3 normal = Flat(sweep.normal);
        if (normal == glm::vec3(0)) {
            return reached;
        }
        const glm::vec3 rest = direction * (length - free);
        motion = rest - glm::dot(rest, normal) * normal;
        feet = reached;
        // Off the second wall of an inside corner the slide may turn back against the move; taken, it would
        // bounce the player from one wall to the other frame after frame. The corner stops it instead.
        if (glm::dot(motion, wanted) <= 0) {
            break;
        }
    }
    return feet;
}

// Lifts the player by up to stepHeight, moves it on and sets it down: a ledge it clears is climbed; a wall
// stops the lifted player as early as the unlifted one, and is not.
bool PlayerController::StepUp(glm::vec3 feet, glm::vec3 motion, float flatFree, glm::vec3& stepped) const {
    const float length = glm::length(motion);
    const glm::vec3 direction = motion / length;
    const float rise = FreeDistance(feet, kUp, stepHeight);
    const glm::vec3 raised = feet + kUp * rise;
    const float ahead = FreeDistance(raised, direction, length);
    if (ahead <= flatFree + kSkin) {
        return false;
    }
    const glm::vec3 over = raised + direction * ahead;
    if (!LedgeWithinStep(feet, over, direction)) {
        return false;
    }
    stepped = over - kUp * FreeDistance(over, -kUp, rise);
    return true;
}

// Whether the top of what lies just ahead of the lifted player is within a step of its feet. A lifted
// capsule clears the edge of a ledge somewhat too high with its rounded bottom and would ride up it.
bool PlayerController::LedgeWithinStep(glm::vec3 feet, glm::vec3 over, glm::vec3 direction) const {
    const float above = stepHeight + 2 * radius;
    const glm::vec3 probe = over + direction * radius + kUp * (feet.y - over.y + above);
    engine::RaycastHit hit;
    if (!scene().physics().Raycast(probe, -kUp, hit, above, collisionMask)) {
        return true;
    }
    return hit.point.y <= feet.y + stepHeight + kSkin;
}

// How far the player's capsule standing at `feet` can move along the unit `direction`, up to `distance`:
// one sweep of the thinner capsule, stopped a skin short of what it touches.
float PlayerController::FreeDistance(glm::vec3 feet, glm::vec3 direction, float distance) const {
    return Sweep(feet, direction, distance).free;
}

PlayerController::SweepResult PlayerController::Sweep(glm::vec3 feet, glm::vec3 direction,
                                                      float distance) const {
    if (!(distance > 0)) {
        return {0, glm::vec3(0)};
    }
    const glm::vec3 bottom = feet + kUp * radius;
    const glm::vec3 top = feet + kUp * std::max(height() - radius, radius);
    engine::RaycastHit hit;
    if (!scene().physics().CapsuleCast(bottom, top, radius - kSkin, direction, hit, distance + kSkin,
                                       collisionMask)) {
        return {distance, glm::vec3(0)};
    }
    return {std::clamp(hit.distance - kSkin - kContactTolerance, 0.0f, distance), hit.normal};
}

void PlayerController::FollowMirror(const InputManager& input) {
    const bool down = input.GetButtonDown(Action::MORV_MIRROR);
    const bool up = input.GetButtonUp(Action::MORV_MIRROR);
    if (!down && !up) {
        return;
    }
    if (!MirrorCam) {
        ReportFault(*this, "no MirrorCam to show");
        return;
    }
    // A tap within one frame goes down and up together and leaves the mirror hidden.
    MirrorCam->SetActive(down && !up);
}

void PlayerController::SwitchFlashlight(const InputManager& input) {
    if (engine::Light* light = flashlight.get(); light && input.GetButtonDown(Action::Flashlight)) {
        light->SetEnabled(!light->enabled());
    }
}

void PlayerController::MorvTeleport(glm::vec3 focalpoint) {
    LookController* look = object().GetComponent<LookController>();
    if (!look || !look->camera) {
        ReportFault(*this, "MorvTeleport needs a kit.LookController with a camera on the player");
        return;
    }
    look->LookAtPosition(node(), *look->camera, focalpoint);
}

void RegisterPlayerControllerTypes() {
    engine::Register<PlayerController>("kit.PlayerController")
        .Field("walkSpeed", &PlayerController::walkSpeed)
        .Field("runSpeed", &PlayerController::runSpeed)
        .Field("crouchSpeed", &PlayerController::crouchSpeed)
        .Field("jumpSpeed", &PlayerController::jumpSpeed)
        .Field("radius", &PlayerController::radius)
        .Field("standingHeight", &PlayerController::standingHeight)
        .Field("crouchingHeight", &PlayerController::crouchingHeight)
        .Field("stepHeight", &PlayerController::stepHeight)
        .Field("collisionMask", &PlayerController::collisionMask)
        .Field("crouchToggle", &PlayerController::crouchToggle)
        .Field("MirrorCam", &PlayerController::MirrorCam)
        .Field("flashlight", &PlayerController::flashlight)
        .Operation("MorvTeleport", &PlayerController::MorvTeleport);
}

}  // namespace kit
