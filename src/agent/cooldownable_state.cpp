/*
 * Adds a cooldown to a state by storing the game time at which it ends. Entry or ending sets that
 * time, depending on startCooldownOnStateEnd, and CanSwitchToState compares it with the clock.
 */
#include "agent/cooldownable_state.h"

#include <algorithm>

#include "engine/registration.h"
#include "engine/world.h"

namespace Mindrel {

float CooldownableState::Now() const {
    return time().time();
}

void CooldownableState::InitState(Mindrels& fsm) {
    BaseState::InitState(fsm);
    if (!startCooldownOnStateEnd) {
        TriggerCooldown();
    }
}

void CooldownableState::StateEnded(Mindrels&) {
    if (startCooldownOnStateEnd) {
        TriggerCooldown();
    }
}

bool CooldownableState::CanSwitchToState() {
    return CoolDownFinished();
}

void CooldownableState::HandleAction(Mindrels& fsm) {
    BaseState::HandleAction(fsm);
}

void CooldownableState::TriggerCooldown() {
    // Overwrites a running cooldown instead of extending it: 5 seconds started at 10 end at 15.
    cooledDownTime = Now() + cooldownTime;
}

bool CooldownableState::CoolDownFinished() const {
    // Strict, so with an end of 15 the state is still refused at exactly 15, although the
    // remaining time is then 0.
    return cooledDownTime < Now();
}

float CooldownableState::GetRemainingCooldownTime() const {
    return std::max(0.0f, cooledDownTime - Now());
}

void RegisterCooldownableStateTypes() {
    engine::Register<CooldownableState>("Mindrel.CooldownableState")
        .Base<BaseState>()
        .Field("cooldownTime", &CooldownableState::cooldownTime,
               "game seconds after which the state may be entered again")
        .Field("startCooldownOnStateEnd", &CooldownableState::startCooldownOnStateEnd,
               "the cooldown starts when the state ends; false: when it is entered");
}

}  // namespace Mindrel
