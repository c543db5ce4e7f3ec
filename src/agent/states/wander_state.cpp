/*
 * Keeps the agent walking from one random floor point to the next. Action heads for the stored
 * target, then replaces it after a stall or on arrival; Reason does nothing but return true. A
 * search casts rays from the agent's eye but aims them by the heading of the state's own node, so
 * each turn made by TurnAside also changes where later rays go.
 */
#include "agent/states/wander_state.h"

#include "agent/mindrels.h"
#include "engine/clock.h"
#include "engine/gizmos.h"
#include "engine/log.h"
#include "engine/math.h"
#include "engine/node.h"
#include "engine/physics/physics_scene.h"
#include "engine/random.h"
#include "engine/registration.h"
#include "engine/scene.h"

namespace Mindrel {

namespace {
// Tried from far to near, and the first accepted point wins. The value sets how flat the ray is:
// from an eye 2 above level ground with a level heading, 5 lands 10 ahead, 3 lands 6 ahead and 1
// lands 2 ahead.
constexpr float kSearchDistances[] = {5, 3, 1};
constexpr int kTriesPerDistance = 10;
constexpr float kRayLength = 100;
}  // namespace

void WanderState::Init(Mindrels& fsm) {
    fsm.PlayAudio();
    if (!anchorPoint) {
        log().Warning("The variable 'anchorPoint' is unassigned for the 'WanderState' state on " +
                      fsm.object().name() + "; it wanders without a distance limit");
    }
    // A negative value cannot be a measured distance, so a standing sample from an earlier visit
    // does not count toward a stall.
    movementCheck.previousNoMovementDistance = -1;
    targetPosition = GetTargetPoint(fsm);
    movementCheck.ScheduleNextCheck(time().time());
}

bool WanderState::Reason(Mindrels&) {
    return true;
}

void WanderState::Action(Mindrels& fsm) {
    targetPosition = GetNextMovement(fsm);
    fsm.MoveAgent(targetPosition, movementSpeed, rotationSpeed, nullptr);
    const glm::vec3 agent = fsm.node().position();
    if (movementCheck.Stalled(agent, time().time())) {
        targetPosition = GetTargetPoint(fsm);
    }
    // The threshold is a square, though 1 is also 1 unit. A failed search returns the node's own
    // position, which gives 0 here, so another search follows at once with the turned heading.
    if (engine::SquaredDistance(node().position(), targetPosition) < sqrDistanceToTargetThreshold) {
        targetPosition = GetTargetPoint(fsm);
    }
    movementCheck.previousPosition = agent;
}

void WanderState::StateEnded(Mindrels&) {}

glm::vec3 WanderState::GetNextMovement(Mindrels&) {
    return targetPosition;
}

void WanderState::DrawGizmos(engine::Gizmos& gizmos) const {
    gizmos.SetColor({1, 0, 0, 1});
    gizmos.DrawSphere(targetPosition, 0.5f);
}

glm::vec3 WanderState::GetTargetPoint(Mindrels& fsm) {
    const glm::vec3 eye = fsm.GetSightPosition();
    for (const float distance : kSearchDistances) {
        for (int attempt = 0; attempt < kTriesPerDistance; ++attempt) {
            glm::vec3 point;
            if (FindAPoint(eye, distance, point)) {
                return point;
            }
        }
    }
    // Reached after 30 failed tries; the turn makes the next search look another way.
    TurnAside();
    return node().position();
}

bool WanderState::FindAPoint(glm::vec3 start, float distance, glm::vec3& newPoint) {
    const float sideways = static_cast<float>(random().Range(-10, 10));
    // The sideways part can outweigh the forward one: with distance 5 and sideways 10 the ray
    // points about 63 degrees off the heading.
    const glm::vec3 direction = node().forward() * distance + glm::vec3(0, -1, 0) + node().right() * sideways;
    engine::RaycastHit hit;
    if (scene().physics().Raycast(start, direction, hit, kRayLength) && hit.node && IsFloor(*hit.node)) {
        if (WithinAnchorDistance(hit.point)) {
            newPoint = hit.point;
            return true;
        }
        // Only a floor hit beyond the anchor's limit turns the node between tries; a miss or a hit
        // on another layer keeps the heading.
        TurnAside();
    }
    newPoint = node().position();
    return false;
}

bool WanderState::IsFloor(const engine::Node& hitNode) const {
    // Bit n stands for layer n: an object on layer 3 tests bit 8, so a mask of 9 accepts layers 0
    // and 3.
    return (floorLayers & (1 << hitNode.object().layer())) != 0;
}

bool WanderState::WithinAnchorDistance(glm::vec3 point) const {
    if (!anchorPoint) {
        return true;
    }
    // The sign is tested apart because squaring loses it: a limit of -5 would otherwise accept the
    // same points as 5. A negative limit accepts no point.
    return maxDistanceFromAnchor >= 0 && engine::SquaredDistance(point, anchorPoint->position()) <=
                                             maxDistanceFromAnchor * maxDistanceFromAnchor;
}

void WanderState::TurnAside() {
    node().Rotate({0, 90, 0});
}

void RegisterWanderStateTypes() {
    engine::Register<WanderState>("Mindrel.WanderState")
        .Base<BaseState>()
        .Field("floorLayers", &WanderState::floorLayers,
               "layers whose colliders count as floor for wander points; with none no point is accepted")
        .Field("stayCloseToPoint", &WanderState::stayCloseToPoint,
               "not read: the anchor's limit applies whenever there is an anchor")
        .Field("anchorPoint", &WanderState::anchorPoint,
               "centre of the area wandered; without it there is no distance limit")
        .Field("maxDistanceFromAnchor", &WanderState::maxDistanceFromAnchor,
               "largest distance of a wander point from the anchor");
}

}  // namespace Mindrel
