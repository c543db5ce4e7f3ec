/*
 * Swaps the agent for a new object. Entry clears a flag, and the first action then instantiates
 * the template at the agent's position and rotation and destroys the agent's object.
 */
#include "agent/states/change_state.h"

#include "agent/mindrels.h"
#include "engine/node.h"
#include "engine/registration.h"
#include "engine/scene.h"

namespace Mindrel {

void ChangeState::Init(Mindrels& fsm) {
    fsm.PlayAudio();
    changeTried = false;
}

bool ChangeState::Reason(Mindrels&) {
    return true;
}

void ChangeState::Action(Mindrels& fsm) {
    if (changeTried) {
        return;
    }
    // Set before the attempt, so later actions do not repeat a failed one; only the next entry
    // allows another.
    changeTried = true;
    engine::SceneObject& agent = fsm.object();
    if (scene().Instantiate(changeInto, agent.node().position(), agent.node().rotation())) {
        scene().Destroy(agent);
    }
}

void ChangeState::StateEnded(Mindrels&) {}

void RegisterChangeStateTypes() {
    engine::Register<ChangeState>("Mindrel.ChangeState")
        .Base<BaseState>()
        .Field("changeInto", &ChangeState::changeInto, "prefab that replaces the agent on entry");
}

}  // namespace Mindrel
