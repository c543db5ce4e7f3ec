// Replaces the agent by a copy of another object, made where the agent stands and turned as it is.
#pragma once

#include <string>

#include "agent/base_state.h"
#include "engine/prefab.h"

namespace Mindrel {

class ChangeState : public BaseState {
public:
    engine::Prefab changeInto;

    std::string DefaultDisplayName() const override { return "Change"; }
    void Init(Mindrels& fsm) override;
    bool Reason(Mindrels& fsm) override;
    // The first action of a visit makes the copy and removes the agent's object. A template that does not
    // load is reported once (by the scene) and the agent stays as it is: it is not removed without its
    // replacement.
    void Action(Mindrels& fsm) override;
    void StateEnded(Mindrels& fsm) override;

private:
    bool changeTried = false;
};

void RegisterChangeStateTypes();

}  // namespace Mindrel
