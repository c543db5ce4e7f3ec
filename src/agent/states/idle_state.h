// Keeps the agent where it stands, optionally turning it to face the nearest player. The enemy reset
// returns every enemy to the state named "Idle", and the walking animation stops exactly while it is
// current.
#pragma once

#include <string>

#include "agent/base_state.h"
#include "engine/ref.h"

namespace engine {
class SceneObject;
}

namespace Mindrel {

class IdleState : public BaseState {
public:
    bool rotatesTowardTarget = false;

    std::string DefaultDisplayName() const override { return "Idle"; }
    // Makes a "RotationTarget" one unit ahead of the agent, as a child of it, and turns toward it until a
    // player is found.
    void Init(Mindrels& fsm) override;
    bool Reason(Mindrels& fsm) override;
    void Action(Mindrels& fsm) override;
    // Removes the "RotationTarget" of this visit.
    void StateEnded(Mindrels& fsm) override;
    bool RotatesTowardTarget() override { return rotatesTowardTarget; }

private:
    engine::Ref<engine::SceneObject> targetRotationObject;
};

void RegisterIdleStateTypes();

}  // namespace Mindrel
