// A state that cannot be re-entered until a cooldown in game time has passed since it ended (or since it
// was entered).
#pragma once

#include "agent/base_state.h"

namespace Mindrel {

class CooldownableState : public BaseState {
public:
    float cooldownTime = 0;
    bool startCooldownOnStateEnd = true;

    void InitState(Mindrels& fsm) override;
    void StateEnded(Mindrels& fsm) override;
    // Allowed once the cooldown's end is strictly earlier than now: never at game time 0 with the
    // defaults, and never in the frame the cooldown started.
    bool CanSwitchToState() override;
    void HandleAction(Mindrels& fsm) override;

    void TriggerCooldown();
    bool CoolDownFinished() const;
    float GetRemainingCooldownTime() const;

private:
    float Now() const;

    float cooledDownTime = 0;
};

void RegisterCooldownableStateTypes();

}  // namespace Mindrel
