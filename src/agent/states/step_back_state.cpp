/*
 * Backs the agent off along the line from the player through itself while it faces the player.
 * Entry picks the player, and that choice holds for the whole visit; Action recomputes the
 * step-back point from the player's current position, and Reason measures arrival against the
 * point last stored. A stall sends the agent back to the previous state.
 */
#include "agent/states/step_back_state.h"

#include "agent/mindrels.h"
#include "engine/clock.h"
#include "engine/gizmos.h"
#include "engine/math.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/node.h"
#include "engine/registration.h"
#include "engine/scene_object.h"

namespace Mindrel {

void StepBackState::Init(Mindrels& fsm) {
    navMeshAgent = fsm.object().GetComponentInChildren<engine::NavMeshAgent>();
    fsm.PlayAudio();
    movementCheck.ScheduleNextCheck(time().time());
    // Without a finder the player stays empty, and Action then skips the step but still runs the
    // stall test.
    player = objectFinder ? fsm.GetClosestPlayer(objectFinder->GetTransforms()) : nullptr;
    targetPosition = glm::vec3(0);
}

bool StepBackState::Reason(Mindrels& fsm) {
    if (glm::distance(fsm.node().position(), targetPosition) < stopThreshold) {
        fsm.ChangeActiveState(nextState.get());
        return false;
    }
    return true;
}

void StepBackState::Action(Mindrels& fsm) {
    if (player) {
        StepAwayFrom(fsm, *player);
    }
    // The test comes before previousPosition is overwritten below, so it works with the position
    // stored by the previous call.
    if (movementCheck.Stalled(fsm.node().position(), time().time())) {
        fsm.ChangeActiveState(fsm.previousState());
    }
    movementCheck.previousPosition = fsm.node().position();
}

void StepBackState::StepAwayFrom(Mindrels& fsm, const engine::Node& from) {
    engine::Node& body = fsm.node();
    const glm::vec3 playerPosition = from.position();
    // The look point takes its height from the state's own node, so the player's height does not
    // tilt the agent.
    body.LookAt({playerPosition.x, node().position().y, playerPosition.z});
    // The vertical part is dropped after normalising, so the point comes nearer when the heights differ.
    // An agent standing exactly on the player's position has no line to back along: it backs away from
    // where it faces instead of heading for the player's own position.
    glm::vec3 away = engine::SafeNormalize(body.position() - playerPosition);
    if (away == glm::vec3(0)) {
        away = -engine::SafeNormalize({body.forward().x, 0, body.forward().z});
    }
    direction = {away.x, 0, away.z};
    // With the player at the origin, distance 3 and the agent at (0.6, 0, 0.8), the point is (1.8,
    // 0, 2.4). From (3, 4, 0) the flattened direction is (0.6, 0, 0), which puts the point only
    // 1.8 away.
    targetPosition = playerPosition + direction * distance;
    if (navMeshAgent) {
        fsm.MoveAgent(targetPosition, movementSpeed, 0);
    } else {
        // Without a navigation agent the body moves along the direction itself; deltaTime keeps
        // the speed independent of the frame rate.
        body.Translate(direction * time().deltaTime * movementSpeed, engine::Space::World);
    }
}

bool StepBackState::HasMovement(glm::vec3 currentPosition) {
    return movementCheck.HasMovement(currentPosition, time().time());
}

void StepBackState::DrawGizmos(engine::Gizmos& gizmos) const {
    gizmos.SetColor({1, 0, 0, 1});
    gizmos.DrawSphere(targetPosition, 0.5f);
}

void RegisterStepBackStateTypes() {
    engine::Register<StepBackState>("Mindrel.StepBackState")
        .Base<BaseState>()
        .Field("nextState", &StepBackState::nextState, "state switched to at the step-back point")
        .Field("distance", &StepBackState::distance, "how far from the player the step-back point lies")
        .Field("stopThreshold", &StepBackState::stopThreshold, "arrival radius around the step-back point");
}

}  // namespace Mindrel
