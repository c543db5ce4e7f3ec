/*
 * Keeps the agent in a reaction to a hit until a time set on entry has passed, moving it on at
 * this state's own speeds. Reason then switches to the previous state or to changeToState.
 */
#include "agent/states/got_hit_state.h"

#include "agent/mindrels.h"
#include "agent/states/dead_state.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "engine/registration.h"

namespace Mindrel {

bool GotHitState::CanGetHit(Mindrels& fsm) {
    // The cast also matches classes derived from DeadState. It gives null when there is no current
    // state, so such a brain can be hit.
    return dynamic_cast<DeadState*>(fsm.currentState()) == nullptr;
}

void GotHitState::Init(Mindrels& fsm) {
    fsm.PlayAudio();
    endStateTime = time().time() + hitStateDuration;
}

bool GotHitState::Reason(Mindrels& fsm) {
    if (time().time() <= endStateTime) {
        return true;
    }
    // Returning takes precedence: changeToState is looked at only when returnToPreviousState is
    // off.
    if (returnToPreviousState) {
        fsm.ChangeActiveState(fsm.previousState());
    } else if (changeToState) {
        fsm.ChangeActiveState(changeToState.get());
    } else {
        log().Warning("No state set to change into");
    }
    return false;
}

void GotHitState::Action(Mindrels& fsm) {
    // Reuses the destination the brain already has, so a hit does not redirect the agent.
    fsm.MoveAgent(fsm.currentDestination(), movementSpeed, rotationSpeed, nullptr);
}

void GotHitState::StateEnded(Mindrels&) {}

void RegisterGotHitStateTypes() {
    engine::Register<GotHitState>("Mindrel.GotHitState")
        .Base<CooldownableState>()
        .Field("hitStateDuration", &GotHitState::hitStateDuration, "game seconds the state lasts")
        .Field("returnToPreviousState", &GotHitState::returnToPreviousState,
               "return to the state before it when it ends")
        .Field("changeToState", &GotHitState::changeToState,
               "state switched to when it ends, if not returning");
}

}  // namespace Mindrel
