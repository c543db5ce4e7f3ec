/*
 * Turns the brain's move requests into two animator parameters. Start hooks OnNewDestination into
 * the brain's externalMove; a request stores its speeds and replaces navMeshPath, and Update
 * steers by that stored path until the next request. Nothing here moves the body itself: h and v
 * only reach the animator.
 */
#include "agent/state_machine_nav_mesh_path_script.h"

#include <cmath>

#include "agent/mindrels.h"
#include "engine/gizmos.h"
#include "engine/log.h"
#include "engine/math.h"
#include "engine/media/animator.h"
#include "engine/nav/navigation.h"
#include "engine/registration.h"
#include "engine/scene.h"
#include "engine/world.h"

namespace Mindrel {

namespace {
// An area mask with bits 0 to 7 set.
constexpr int kFirstEightAreas = 255;
// Bound on the z of a unit offset in the body's space. 0.99 is the cosine of about 8 degrees, so a
// corner within that angle of forward needs no turn.
constexpr float kStraightAhead = 0.99f;
}  // namespace

void StateMachineNavMeshPathScript::Start() {
    Mindrels* brain = object().GetComponent<Mindrels>();
    if (!brain) {
        log().Error("The path mover of '" + object().name() + "' needs a brain on its object");
        return;
    }
    // The brain may outlive this component, so its handler holds a Ref rather than `this`.
    brain->externalMove.Clear();
    brain->externalMove.Add([self = engine::Ref<StateMachineNavMeshPathScript>(this)](
                                glm::vec3 targetPoint, float speed, float turnSpeed) {
        if (self) {
            self->OnNewDestination(targetPoint, speed, turnSpeed);
        }
    });
    navMeshPath.Clear();
    if (!stateMachineAnimator) {
        stateMachineAnimator = object().GetComponentInChildren<engine::Animator>();
    }
    // OnNewDestination plans no path while this is empty.
    stateMachineTransform = brain->aiTransform;
}

// The speeds are kept even when there is no body to plan from. The path starts where the body
// stands at the time of the request.
void StateMachineNavMeshPathScript::OnNewDestination(glm::vec3 targetPoint, float newMovementSpeed,
                                                     float newRotationSpeed) {
    movementSpeed = newMovementSpeed;
    rotationSpeed = newRotationSpeed;
    if (stateMachineTransform) {
        scene().navigation().CalculatePath(stateMachineTransform->position(), targetPoint, kFirstEightAreas,
                                           navMeshPath);
    }
}

void StateMachineNavMeshPathScript::Update() {
    const glm::vec3 offset = engine::SafeNormalize(GetCharacterOffsetVector());
    // The x of the unit offset is the turn wanted: a corner at (3, 0, 4) gives (0.6, 0, 0.8) and
    // so a target of 0.6.
    const float turnTarget = offset.z >= kStraightAhead ? 0 : offset.x;
    // Starting from the last h lets the turn build up over frames; a 0.02 s frame at the default
    // rate of 5 gives a weight of 0.1.
    h = engine::SmoothStep(h, turnTarget, time().deltaTime * rotationLerpRate);
    // A sharper turn slows the walk without stopping it: h of 0 gives 1, 0.5 or -0.5 gives 0.6,
    // and 1 or -1 gives 0.2.
    v = 0.2f + 0.8f * (1 - std::abs(h));
    if (engine::Animator* animator = stateMachineAnimator.get()) {
        animator->SetFloat(speedVariable, movementSpeed * v);
        animator->SetFloat(directionVariable, rotationSpeed * h);
    }
}

glm::vec3 StateMachineNavMeshPathScript::GetCharacterOffsetVector() {
    if (!stateMachineTransform) {
        return glm::vec3(0);
    }
    const std::vector<glm::vec3>& corners = navMeshPath.corners;
    // Corner 0 is where the path began, so with two or more the agent heads for corner 1. curPoint
    // follows the choice, and DrawGizmos marks that corner red.
    if (corners.size() >= 2) {
        curPoint = 1;
        return stateMachineTransform->InverseTransformPoint(corners[1]);
    }
    if (corners.size() == 1) {
        curPoint = 0;
        return stateMachineTransform->InverseTransformPoint(corners[0]);
    }
    return stateMachineTransform->position();
}

// Shares its bound with Update: exactly 0.99 counts as straight ahead in both.
bool StateMachineNavMeshPathScript::ShouldTurn(glm::vec3 offsetVector) const {
    return engine::SafeNormalize(offsetVector).z < kStraightAhead;
}

float StateMachineNavMeshPathScript::GetTurnValue(glm::vec3 offsetVector) const {
    return engine::SafeNormalize(offsetVector).x;
}

// Squares are compared: with the default threshold of 3, a length of 2 gives 4 > 9, false, and a
// length of 4 gives 16 > 9, true.
bool StateMachineNavMeshPathScript::ShouldMoveForward(glm::vec3 offsetVector) const {
    return engine::SquaredLength(offsetVector) > minDistanceMoveThreshold * minDistanceMoveThreshold;
}

void StateMachineNavMeshPathScript::DrawGizmos(engine::Gizmos& gizmos) const {
    for (size_t i = 0; i < navMeshPath.corners.size(); ++i) {
        gizmos.SetColor(static_cast<int>(i) == curPoint ? glm::vec4(1, 0, 0, 1) : glm::vec4(1, 1, 1, 1));
        gizmos.DrawCube(navMeshPath.corners[i], glm::vec3(1));
    }
}

// navMeshPath has no entry: Start empties it and requests fill it.
void RegisterStateMachineNavMeshPathScriptTypes() {
    using PathScript = StateMachineNavMeshPathScript;
    engine::Register<PathScript>("Mindrel.StateMachineNavMeshPathScript")
        .Field("stateMachineAnimator", &PathScript::stateMachineAnimator,
               "the animator fed the speed and turning values; found on this object or below when it starts")
        .Field("speedVariable", &PathScript::speedVariable,
               "the animator's real parameter set to the forward value")
        .Field("directionVariable", &PathScript::directionVariable,
               "the animator's real parameter set to the turning value")
        .Field("rotationLerpRate", &PathScript::rotationLerpRate,
               "how fast the turning value follows its target, a second")
        .Field("minDistanceMoveThreshold", &PathScript::minDistanceMoveThreshold,
               "distance to the next corner from which the agent walks forward")
        .Field("stateMachineTransform", &PathScript::stateMachineTransform,
               "the brain's body; taken when it starts")
        .Field("movementSpeed", &PathScript::movementSpeed, "the last speed requested")
        .Field("rotationSpeed", &PathScript::rotationSpeed, "the last turning speed requested")
        .Field("h", &PathScript::h, "the turning value, -1 to 1")
        .Field("v", &PathScript::v, "the forward value, 0.2 to 1")
        .Field("curPoint", &PathScript::curPoint, "index of the path corner steered to");
}

}  // namespace Mindrel
