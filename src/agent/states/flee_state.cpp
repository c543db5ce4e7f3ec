/*
 * Steers the agent to a refuge or away from danger and ends the flight by a distance test. Entry
 * squares the two distances and gathers the tagged refuges; each action asks GetNextMovement for a
 * destination according to the mode, and Reason decides when to switch to flightEndedState. The
 * two refuge modes share currentTarget: the movement code sets it and RefugeReached reads it, so
 * an arrival can be noticed only once a destination has been picked. In the other two modes Reason
 * looks up the nearest player afresh.
 */
#include "agent/states/flee_state.h"

#include <limits>

#include "agent/mindrels.h"
#include "engine/log.h"
#include "engine/math.h"
#include "engine/node.h"
#include "engine/registration.h"
#include "engine/scene.h"

namespace Mindrel {

void FleeState::Init(Mindrels& fsm) {
    // Squared here because the end tests compare squared distances: a stopFleeDistance of 5 is
    // tested as 25. A value edited during the flight reaches those tests at the next entry, while
    // the length of a flee step follows it at once.
    sqrDistanceToTargetThreshold = distanceToTargetThreshold * distanceToTargetThreshold;
    sqrStopFleeDistance = stopFleeDistance * stopFleeDistance;
    fsm.PlayAudio();
    std::vector<engine::SceneObject*> refuges;
    scene().FindObjectsWithTag(fleeTargetTag, refuges);
    fleeToObjects.assign(refuges.begin(), refuges.end());
}

bool FleeState::Reason(Mindrels& fsm) {
    const bool toRefuge = fleeMode == FleeMode::NearestTaggedObject || fleeMode == FleeMode::FixedTarget;
    // Refuge modes go on until the refuge is reached, the other two until the nearest player is
    // far enough.
    if (toRefuge ? !RefugeReached(fsm) : !FarFromPlayers(fsm)) {
        return true;
    }
    fsm.ChangeActiveState(flightEndedState.get());
    return false;
}

void FleeState::Action(Mindrels& fsm) {
    fsm.MoveAgent(GetNextMovement(fsm), movementSpeed, rotationSpeed, nullptr);
}

void FleeState::StateEnded(Mindrels&) {}

glm::vec3 FleeState::GetNextMovement(Mindrels& fsm) {
    switch (fleeMode) {
        case FleeMode::NearestTaggedObject:
            return NearestRefuge(fsm);
        case FleeMode::FixedTarget:
            return FixedRefuge(fsm);
        case FleeMode::Direction:
            // Measured from the current position, so the destination moves along with the agent. A
            // direction of (0, 0, 2) and a stopFleeDistance of 5 put it 10 units further along z.
            return fsm.node().position() + fleeDirection * stopFleeDistance;
        case FleeMode::AwayFromNearestTaggedObject:
            return AwayFromNearestPlayer(fsm);
    }
    return BaseState::GetNextMovement(fsm);
}

glm::vec3 FleeState::NearestRefuge(Mindrels& fsm) {
    const glm::vec3 from = node().position();
    // Starting at infinity lets the first refuge that still exists win; the strict comparison
    // below keeps the earlier of two equally near ones.
    float best = std::numeric_limits<float>::infinity();
    engine::Node* nearest = nullptr;
    for (const engine::Ref<engine::SceneObject>& refuge : fleeToObjects) {
        if (!refuge) {
            continue;
        }
        const float squareDistance = engine::SquaredDistance(refuge->node().position(), from);
        if (squareDistance < best) {
            best = squareDistance;
            nearest = &refuge->node();
        }
    }
    if (!nearest) {
        return BaseState::GetNextMovement(fsm);
    }
    currentTarget = nearest;
    return nearest->position();
}

glm::vec3 FleeState::FixedRefuge(Mindrels& fsm) {
    if (!fleeToTarget) {
        log().Warning("Flee To Target isn't set for FleeState");
        return BaseState::GetNextMovement(fsm);
    }
    currentTarget = fleeToTarget;
    return fleeToTarget->position();
}

glm::vec3 FleeState::AwayFromNearestPlayer(Mindrels& fsm) {
    const engine::Node* player = fsm.GetClosestPlayer(objectFinder->GetTransforms());
    const glm::vec3 agent = fsm.node().position();
    if (!player) {
        return agent;
    }
    // One step of stopFleeDistance straight away from the player: with the agent at x = 3, the
    // player at x = 1 and a distance of 5, the direction is +x and the destination x = 8.
    return agent + engine::SafeNormalize(agent - player->position()) * stopFleeDistance;
}

bool FleeState::RefugeReached(Mindrels& fsm) const {
    // False while no target is set. The comparison is strict: with a threshold of 1, a distance of
    // 0.9 (0.81 squared) counts as reached and exactly 1 does not.
    return currentTarget && engine::SquaredDistance(fsm.node().position(), currentTarget->position()) <
                                sqrDistanceToTargetThreshold;
}

bool FleeState::FarFromPlayers(Mindrels& fsm) {
    const engine::Node* player = fsm.GetClosestPlayer(objectFinder->GetTransforms());
    return !player ||
           engine::SquaredDistance(fsm.node().position(), player->position()) > sqrStopFleeDistance;
}

void RegisterFleeStateTypes() {
    engine::RegisterEnum<FleeMode>({{FleeMode::NearestTaggedObject, "NearestTaggedObject"},
                                    {FleeMode::FixedTarget, "FixedTarget"},
                                    {FleeMode::Direction, "Direction"},
                                    {FleeMode::AwayFromNearestTaggedObject, "AwayFromNearestTaggedObject"}});
    engine::Register<FleeState>("Mindrel.FleeState")
        .Base<BaseState>()
        .Field("fleeMode", &FleeState::fleeMode,
               "where to flee: to the nearest refuge, to fleeToTarget, along fleeDirection, or away from the "
               "nearest tagged object")
        .Field("fleeTargetTag", &FleeState::fleeTargetTag, "tag of the refuges in NearestTaggedObject mode")
        .Field("fleeToTarget", &FleeState::fleeToTarget, "the refuge in FixedTarget mode")
        .Field("fleeDirection", &FleeState::fleeDirection, "the direction in Direction mode")
        .Field("flightEndedState", &FleeState::flightEndedState, "state switched to when the flight ends")
        .Field("distanceToTargetThreshold", &FleeState::distanceToTargetThreshold,
               "distance at which a refuge counts as reached")
        .Field("stopFleeDistance", &FleeState::stopFleeDistance,
               "distance from the nearest player at which the flight ends; also the length of a flee step");
}

}  // namespace Mindrel
