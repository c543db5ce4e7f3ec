/*
 * Turns a node toward the horizontal course of the navigation agent that Start finds, a limited
 * angle per frame.
 */
#include "engine/nav/face_movement.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/faults.h"
#include "engine/log.h"
#include "engine/math.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/node.h"
#include "engine/registration.h"
#include "engine/scene_object.h"

namespace engine {

namespace {
// Slower than this (metres per second, across) the agent is standing: keep the heading it has.
constexpr float kStandingSpeed = 0.05f;
}  // namespace

void FaceMovement::Start() {
    agent_ = object().GetComponentInParent<NavMeshAgent>();
    // The fault is reported once here; LateUpdate then does nothing.
    if (!agent_) {
        ReportFault(*this, "no NavMeshAgent on it or above it");
    }
}

void FaceMovement::LateUpdate() {
    if (!agent_ || turnSpeed <= 0) {
        return;
    }
    const glm::vec3 velocity = agent_->velocity();
    // Height is left out: a velocity of (0.03, 2, 0.03) is about 0.04 across and keeps the
    // heading.
    if (glm::length(glm::vec2(velocity.x, velocity.z)) < kStandingSpeed) {
        return;
    }
    // At 360 degrees per second, a frame of 1/60 second allows 6 degrees.
    node().SetRotation(
        TurnAboutVerticalToward(node().rotation(), node().forward(), velocity, turnSpeed * time().deltaTime));
}

void RegisterFaceMovementTypes() {
    Register<FaceMovement>("FaceMovement").Field("turnSpeed", &FaceMovement::turnSpeed);
}

}  // namespace engine
