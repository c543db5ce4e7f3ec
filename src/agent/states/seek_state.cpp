/*
 * Chases a node and changes state on arrival, on a stall or when there is no finder to search
 * with. Reason finds a target if none is set, and otherwise compares the agent with
 * targetPosition; Action computes that point anew, moves the agent and tests for a stall, so the
 * arrival test uses the point the last Action aimed at. With getAsCloseAsPossible the aim is the
 * end of a planned path while there is one. An unpinned target is dropped when the state ends, and
 * the next visit searches again.
 */
#include "agent/states/seek_state.h"

#include <cmath>
#include <limits>

#include "agent/mindrels.h"
#include "engine/clock.h"
#include "engine/gizmos.h"
#include "engine/math.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/random.h"
#include "engine/registration.h"
#include "engine/scene.h"

namespace Mindrel {

namespace {
constexpr float kPi = 3.1415927f;
}

void SeekState::Init(Mindrels& fsm) {
    navMeshAgent = fsm.object().GetComponentInChildren<engine::NavMeshAgent>();
    sqrDistanceToTargetThreshold = GetSquareDistanceThreshold();
    fsm.PlayAudio();
    // Without a navigation agent no path can be planned, so the option is switched off, and it
    // stays off for later visits.
    getAsCloseAsPossible = getAsCloseAsPossible && navMeshAgent;
    // Below any squared distance, so the first standing sample of a visit only records itself.
    movementCheck.previousNoMovementDistance = -1;
    if (getAsCloseAsPossible) {
        // An infinite displacement cannot pass as standing until Action has stored a real
        // position.
        movementCheck.previousPosition = glm::vec3(std::numeric_limits<float>::infinity());
        navMeshPath.Clear();
    }
    // Uses the offset of the previous visit: the new one is drawn below.
    if (seekTarget) {
        targetPosition = GetTargetPosition();
    }
    movementCheck.ScheduleNextCheck(time().time());
    if (encircleTarget) {
        // A random angle on a horizontal circle: pi/2 with a threshold of 2 gives an offset of
        // about (0, 0, 2).
        const float theta = random().Value() * kPi * 2;
        encircleOffset = glm::vec3(std::cos(theta), 0, std::sin(theta)) * distanceToTargetThreshold;
    }
}

bool SeekState::Reason(Mindrels& fsm) {
    if (!seekTarget) {
        // The search succeeds even when the finder's list is empty; the state then stays current
        // without a target, Action gives no movement order, and the next Reason searches again.
        if (!SearchTarget(fsm)) {
            fsm.ChangeActiveState(noSeekTargetFoundState.get());
            return false;
        }
        return true;
    }
    // When heading for a path's end, coming within the threshold of that end counts as arrival,
    // even if the target is farther off.
    if (engine::SquaredDistance(fsm.node().position(), targetPosition) < sqrDistanceToTargetThreshold) {
        HandleTargetReached(fsm);
        return false;
    }
    return true;
}

bool SeekState::SearchTarget(Mindrels& fsm) {
    if (!objectFinder) {
        return false;
    }
    const glm::vec3 position = fsm.node().position();
    float best = std::numeric_limits<float>::infinity();
    for (const engine::Ref<engine::Node>& candidate : objectFinder->GetTransforms()) {
        const float squareDistance = engine::SquaredDistance(position, candidate->position());
        // Strict, so the first of equally near candidates stays.
        if (squareDistance < best) {
            seekTarget = candidate;
            targetPosition = candidate->position() + GetEncircleOffset();
            best = squareDistance;
        }
    }
    return true;
}

void SeekState::HandleTargetReached(Mindrels& fsm) {
    if (destroyTargetWhenReached && seekTarget) {
        scene().Destroy(seekTarget->object());
    }
    fsm.ChangeActiveState(seekTargetReachedState.get());
}

void SeekState::Action(Mindrels& fsm) {
    if (seekTarget) {
        const glm::vec3 next = GetNextMovement(fsm) + GetEncircleOffset();
        targetPosition = next;
        fsm.MoveAgent(next, movementSpeed * difficulty, rotationSpeed);
        if (movementCheck.Stalled(fsm.node().position(), time().time())) {
            fsm.ChangeActiveState(noMovementState.get());
        }
    }
    // Stored after the stall test, which needs the position left by the previous Action to measure
    // a displacement.
    movementCheck.previousPosition = fsm.node().position();
}

void SeekState::StateEnded(Mindrels&) {
    if (!specifySeekTarget) {
        seekTarget = nullptr;
    }
}

glm::vec3 SeekState::GetNextMovement(Mindrels& fsm) {
    if (!seekTarget) {
        return BaseState::GetNextMovement(fsm);
    }
    if (!getAsCloseAsPossible) {
        return GetTargetPosition();
    }
    if (navMeshPath.status != engine::NavMeshPathStatus::PathInvalid && !navMeshPath.corners.empty()) {
        // Copied before PlanPath rewrites the path, so the agent follows the plan of the call
        // before.
        const glm::vec3 pathEnd = navMeshPath.corners.back();
        PlanPath();
        return pathEnd;
    }
    // With no usable path the agent heads for the target itself, and a new plan is tried at most
    // once per checkInterval.
    RecalculatePath();
    return seekTarget->position();
}

float SeekState::GetSquareDistanceThreshold() const {
    return distanceToTargetThreshold * distanceToTargetThreshold;
}

// Without a target the last sought point stands in.
glm::vec3 SeekState::GetTargetPosition() const {
    return seekTarget ? seekTarget->position() + GetEncircleOffset() : targetPosition;
}

glm::vec3 SeekState::GetEncircleOffset() const {
    return encircleTarget ? encircleOffset : glm::vec3(0);
}

bool SeekState::HasMovement(glm::vec3 currentPosition) {
    return movementCheck.HasMovement(currentPosition, time().time());
}

void SeekState::RecalculatePath() {
    // Real time, so the spacing of these attempts does not depend on the game clock.
    const float now = time().realtimeSinceStartup();
    if (now > nextCheck) {
        PlanPath();
        nextCheck = now + checkInterval;
    }
}

// An agent destroyed since the entry plans nothing: the path reads invalid.
void SeekState::PlanPath() {
    if (navMeshAgent && seekTarget) {
        navMeshAgent->CalculatePath(seekTarget->position(), navMeshPath);
    } else {
        navMeshPath.Clear();
    }
}

void SeekState::DrawGizmos(engine::Gizmos& gizmos) const {
    gizmos.SetColor({1, 0, 0, 1});
    gizmos.DrawSphere(targetPosition, 0.5f);
}

void RegisterSeekStateTypes() {
    engine::Register<SeekState>("Mindrel.SeekState")
        .Base<BaseState>()
        .Field("seekTarget", &SeekState::seekTarget,
               "the node chased; the nearest of the finder's when unset")
        .Field("specifySeekTarget", &SeekState::specifySeekTarget,
               "the target is pinned: kept when the state ends, instead of searched again")
        .Field("encircleTarget", &SeekState::encircleTarget,
               "aim at a random point on a circle around the target")
        .Field("getAsCloseAsPossible", &SeekState::getAsCloseAsPossible,
               "head for the end of a path planned toward the target, to come as close as possible to one "
               "that cannot be reached")
        .Field("seekTargetReachedState", &SeekState::seekTargetReachedState,
               "state switched to on reaching the target")
        .Field("noSeekTargetFoundState", &SeekState::noSeekTargetFoundState,
               "state switched to when the finder has no list at all")
        .Field("distanceToTargetThreshold", &SeekState::distanceToTargetThreshold,
               "reach radius around the sought point; also the radius of the encircling circle")
        .Field("destroyTargetWhenReached", &SeekState::destroyTargetWhenReached,
               "destroy the target's object on arrival")
        .Field("noMovementState", &SeekState::noMovementState,
               "state switched to when the agent has stopped moving");
}

}  // namespace Mindrel
