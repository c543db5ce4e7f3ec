// The state an agent enters when it takes damage: it keeps going where it was heading for a fixed time,
// then returns to the state before it or goes on to a chosen one. The brain's Damage acts only through it.
#pragma once

#include "agent/cooldownable_state.h"
#include "engine/ref.h"

namespace Mindrel {

class GotHitState : public CooldownableState {
public:
    float hitStateDuration = 1;
    bool returnToPreviousState = false;
    engine::Ref<BaseState> changeToState;

    std::string DefaultDisplayName() const override { return "Got Hit"; }

    // False exactly while the brain's current state is a dead state (or derives from one); the brain's
    // Damage asks it before touching health. Its cooldown test is CoolDownFinished().
    virtual bool CanGetHit(Mindrels& fsm);

    void Init(Mindrels& fsm) override;
    bool Reason(Mindrels& fsm) override;
    void Action(Mindrels& fsm) override;
    // Nothing: the cooldown of a got-hit state never starts when it ends.
    void StateEnded(Mindrels& fsm) override;

private:
    float endStateTime = 0;
};

void RegisterGotHitStateTypes();

}  // namespace Mindrel
