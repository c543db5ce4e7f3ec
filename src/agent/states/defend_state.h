// Keeps the agent still while it defends: the brain is marked as defending, and a component of the scene
// hears when defending starts and ends (it reads defensiveBonus from the state it is sent).
#pragma once

#include <string>

#include "agent/cooldownable_state.h"
#include "engine/ref.h"

namespace engine {
class Component;
}

namespace Mindrel {

class DefendState : public CooldownableState {
public:
    float defensiveBonus = 0;
    // Receives the two messages; their argument is this state, as a DefendState*.
    engine::Ref<engine::Component> defensiveCallScript;
    std::string startDefendMethodName;
    std::string endDefendMethodName;

    std::string DefaultDisplayName() const override { return "Defend"; }
    void Init(Mindrels& fsm) override;
    bool Reason(Mindrels& fsm) override;
    void Action(Mindrels& fsm) override;
    void StateEnded(Mindrels& fsm) override;

private:
    // An empty name or no receiver sends nothing; a receiver object without the operation is reported.
    void Notify(const std::string& methodName);
};

void RegisterDefendStateTypes();

}  // namespace Mindrel
