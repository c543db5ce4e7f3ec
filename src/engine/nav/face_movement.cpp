#include "engine/nav/face_movement.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/log.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/node.h"
#include "engine/registration.h"
#include "engine/scene_object.h"

namespace engine {

namespace {
// Slower than this (metres per second, across) the agent is standing: keep the heading it has.
constexpr float kStandingSpeed = 0.05f;

// The heading about the vertical of a direction across the floor, in degrees; 0 along +z.
float Heading(glm::vec3 direction) {
    return glm::degrees(std::atan2(direction.x, direction.z));
}
}  // namespace

void FaceMovement::Start() {
    agent_ = object().GetComponentInParent<NavMeshAgent>();
    if (!agent_) {
        log().Error("FaceMovement on '" + object().name() + "': no NavMeshAgent on it or above it");
    }
}

void FaceMovement::LateUpdate() {
    if (!agent_ || turnSpeed <= 0) {
        return;
    }
    const glm::vec3 velocity = agent_->velocity();
    if (glm::length(glm::vec2(velocity.x, velocity.z)) < kStandingSpeed) {
        return;
    }
    const float behind = std::remainder(Heading(velocity) - Heading(node().forward()), 360.0f);
    const float step = turnSpeed * time().deltaTime;
    const float turn = std::clamp(behind, -step, step);
    node().SetRotation(glm::angleAxis(glm::radians(turn), glm::vec3(0, 1, 0)) * node().rotation());
}

void RegisterFaceMovementTypes() {
    Register<FaceMovement>("FaceMovement").Field("turnSpeed", &FaceMovement::turnSpeed);
}

}  // namespace engine
