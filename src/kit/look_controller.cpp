/*
 * Turns look input into a yaw on the body and a pitch on the camera. Start reads both angles from
 * the placement in the scene, Update adds input to them and Apply writes them back as pure turns.
 * LookAtPosition sets the rotations itself and stores the same angles.
 */
#include "kit/look_controller.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/node.h"
#include "engine/registration.h"
#include "kit/input_manager.h"
#include "kit/setting_checks.h"

namespace kit {

namespace {

constexpr glm::vec3 kForward{0, 0, 1};

// Degrees from +Z towards +X, the same sense as Turn: (1, 0, 0) gives 90.
float HeadingOf(glm::vec3 direction) {
    return glm::degrees(std::atan2(direction.x, direction.z));
}

float PitchOf(glm::vec3 direction) {
    return glm::degrees(std::atan2(direction.y, glm::length(glm::vec2(direction.x, direction.z))));
}

glm::quat Turn(float yaw) {
    return glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0));
}

// Looking up turns the forward axis towards +Y, which is a negative turn about +X.
glm::quat Tilt(float pitch) {
    return glm::angleAxis(glm::radians(-pitch), glm::vec3(1, 0, 0));
}

}  // namespace

void LookController::Wake() {
    SettingsValid(*this, {{minPitch >= -90 && minPitch <= maxPitch && maxPitch <= 90,
                           "the pitch limits must lie in -90..90 with minPitch not above maxPitch"}});
}

void LookController::Start() {
    yaw_ = HeadingOf(node().localRotation() * kForward);
    if (camera) {
        pitch_ = PitchOf(camera->localRotation() * kForward);
    }
}

void LookController::Update() {
    const InputManager* input = InputManager::Instance();
    if (frozen_ || !input) {
        return;
    }
    const glm::vec2 turn = input->look() * input->lookSensitivity;
    if (turn == glm::vec2(0)) {
        return;  // an untouched view keeps whatever placement it was given, even beyond the pitch limits
    }
    // Wraps the yaw into -180..180 so it cannot grow without end: 170 plus 20 becomes -170.
    yaw_ = std::remainder(yaw_ + turn.x, 360.0f);
    pitch_ = std::clamp(pitch_ + turn.y, minPitch, maxPitch);
    Apply();
}

void LookController::Apply() {
    node().SetLocalRotation(Turn(yaw_));
    if (camera) {
        camera->SetLocalRotation(Tilt(pitch_));
    }
}

void LookController::LookAtPosition(engine::Node& body, engine::Node& cameraNode, glm::vec3 point) {
    const glm::vec3 fromBody = point - body.position();
    // A point straight above or below gives no heading, so the body keeps the one it has.
    const float heading = glm::length(glm::vec2(fromBody.x, fromBody.z)) > 1e-6f
                              ? HeadingOf(fromBody)
                              : HeadingOf(body.localRotation() * kForward);
    body.SetLocalRotation(Turn(heading));
    // Read after the body has turned, since that turn moves a camera set off from the body's axis.
    // The pitch limits are not applied here; the next look input clamps it.
    const float pitch = PitchOf(point - cameraNode.position());
    cameraNode.SetLocalRotation(Tilt(pitch));
    yaw_ = heading;
    pitch_ = pitch;
}

void RegisterLookControllerTypes() {
    engine::Register<LookController>("kit.LookController")
        .Field("camera", &LookController::camera)
        .Field("minPitch", &LookController::minPitch)
        .Field("maxPitch", &LookController::maxPitch);
}

}  // namespace kit
