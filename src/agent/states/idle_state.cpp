/*
 * Holds an agent in place and, if set to, turns it toward the closest player. Init aims the
 * rotation at a temporary object, Action replaces that target when a player is found, and
 * StateEnded destroys the object. Reason has no exit condition, so a change of state has to come
 * from outside.
 */
#include "agent/states/idle_state.h"

#include "agent/mindrels.h"
#include "engine/node.h"
#include "engine/registration.h"
#include "engine/scene.h"

namespace Mindrel {

void IdleState::Init(Mindrels& fsm) {
    engine::Node& agent = fsm.node();
    engine::SceneObject& target = scene().Create("RotationTarget");
    target.node().SetPosition(agent.position() + agent.forward());
    fsm.RotateAgent(&target.node(), rotationSpeed);
    target.node().SetParent(&agent);
    targetRotationObject = target;
    fsm.PlayAudio();
}

bool IdleState::Reason(Mindrels&) {
    return true;
}

void IdleState::Action(Mindrels& fsm) {
    if (!rotatesTowardTarget) {
        fsm.MoveAgent(&fsm.node(), 0, rotationSpeed);
        return;
    }
    // Speed 0: the player becomes the rotation target and the destination, and the agent does not walk.
    if (engine::Node* player = fsm.GetClosestPlayer(objectFinder->GetTransforms())) {
        fsm.MoveAgent(player, 0, rotationSpeed);
    }
}

void IdleState::StateEnded(Mindrels&) {
    // Each Init creates a new object, so without this the agent would gain one more child per
    // visit.
    if (targetRotationObject) {
        scene().Destroy(*targetRotationObject);
    }
}

void RegisterIdleStateTypes() {
    engine::Register<IdleState>("Mindrel.IdleState")
        .Base<BaseState>()
        .Field("rotatesTowardTarget", &IdleState::rotatesTowardTarget,
               "turn toward the nearest player while idle");
}

}  // namespace Mindrel
