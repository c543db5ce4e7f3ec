/*
 * Judges the agent's navigation from its NavMeshAgent, which Init looks up on the brain's object.
 * For reachability, Evaluate picks the closest player, plans a path when that player has moved,
 * and checks how near the path's end comes. The path and its destination are kept between frames
 * to spare planning, and Init discards both.
 */
#include "agent/triggers/navigation_triggers.h"

#include <cmath>

#include "agent/mindrels.h"
#include "engine/gizmos.h"
#include "engine/math.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/registration.h"
#include "engine/scene_object.h"

namespace Mindrel {

namespace {

// Squared distance below which the player counts as not having moved since the path was planned.
constexpr float kSameDestinationSquareDistance = 1e-10f;
constexpr float kGizmoRadius = 0.5f;

void FindNavMeshAgent(engine::Ref<engine::NavMeshAgent>& agent, const Mindrels& fsm) {
    if (!agent) {
        agent = fsm.object().GetComponent<engine::NavMeshAgent>();
    }
}

}  // namespace

void IsOnOffMeshLinkTrigger::Init(Mindrels& fsm) {
    FindNavMeshAgent(navMeshAgent, fsm);
    hasNavMeshAgent = static_cast<bool>(navMeshAgent);
}

bool IsOnOffMeshLinkTrigger::Evaluate(Mindrels&) {
    // The flag records what Init found; the ref is tested too because the agent may have gone
    // since.
    return hasNavMeshAgent && navMeshAgent && navMeshAgent->isOnOffMeshLink();
}

void PathReachableTrigger::Init(Mindrels& fsm) {
    FindNavMeshAgent(navMeshAgent, fsm);
    path.reset();
    // An infinite destination is far from any target, so the next evaluation with a player plans
    // afresh.
    previousDestination = glm::vec3(std::numeric_limits<float>::infinity());
}

bool PathReachableTrigger::Evaluate(Mindrels& fsm) {
    engine::Node* player = navMeshAgent ? fsm.GetClosestPlayer(objectFinder->GetTransforms()) : nullptr;
    if (!player) {
        // With invertResult set this returns false, which the inversion turns into true, so the
        // trigger fires either way.
        return !invertResult;
    }
    const glm::vec3 target = player->position();
    if (!path) {
        path.emplace();
    }
    // The comparison is with the last planned destination, not last frame's position, so slow
    // drift adds up until it causes a new plan. Height counts here even when ignoreYPosition is
    // set.
    if (engine::SquaredDistance(target, previousDestination) >= kSameDestinationSquareDistance) {
        previousDestination = target;
        navMeshAgent->CalculatePath(target, *path);
    }
    // Any other status goes on to be judged by where the path ends.
    if (path->status == engine::NavMeshPathStatus::PathInvalid || path->corners.empty()) {
        return !invertResult;
    }
    return EndsNearTarget(target);
}

bool PathReachableTrigger::EndsNearTarget(glm::vec3 target) const {
    glm::vec3 end = path->corners.back();
    if (ignoreYPosition) {
        end.y = 0;
        target.y = 0;
    }
    // With the default threshold 0.1 the limit is 0.01. An end at (2, 0, 3) and a player at (2.05,
    // 1, 3) give 0.0025 with height ignored, which holds, and 1.0025 otherwise, which does not.
    return engine::SquaredDistance(end, target) < ureachableThreshold * ureachableThreshold;
}

void PathReachableTrigger::DrawGizmos(engine::Gizmos& gizmos) const {
    if (path) {
        for (const glm::vec3& corner : path->corners) {
            gizmos.DrawSphere(corner, kGizmoRadius);
        }
    }
    // Before the first plan the destination is at infinity, which no view can draw.
    if (std::isfinite(previousDestination.x)) {
        gizmos.DrawSphere(previousDestination, kGizmoRadius);
    }
}

void RegisterNavigationTriggerTypes() {
    engine::Register<IsOnOffMeshLinkTrigger>("Mindrel.IsOnOffMeshLinkTrigger").Base<BaseTrigger>();
    engine::Register<PathReachableTrigger>("Mindrel.PathReachableTrigger")
        .Base<BaseTrigger>()
        .Field("ureachableThreshold", &PathReachableTrigger::ureachableThreshold,
               "how near the player a path's end must be for the player to count as reachable")
        .Field("ignoreYPosition", &PathReachableTrigger::ignoreYPosition,
               "measure that nearness in the horizontal plane");
}

}  // namespace Mindrel
