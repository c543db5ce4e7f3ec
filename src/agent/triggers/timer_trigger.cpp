#include "agent/triggers/timer_trigger.h"

#include "engine/clock.h"
#include "engine/random.h"

namespace Mindrel {

void TimerTrigger::Wake() {
    ResetTimer();
}

void TimerTrigger::Init(Mindrels&) {
    if (timerResetMode == ResetMode::OnStateEnter) {
        ResetTimer();
    }
}

bool TimerTrigger::Evaluate(Mindrels&) {
    return DidTimeExpire(time().time());
}

void TimerTrigger::OnTriggered() {
    if (timerResetMode == ResetMode::WhenTriggered) {
        ResetTimer();
    }
}

void TimerTrigger::ResetTimer() {
    const float r1 = random().Value();
    const float r2 = random().Value();
    ResetTimer(time().time(), duration + (r1 * plusOrMinusDuration - r2 * plusOrMinusDuration));
}

void TimerTrigger::ResetTimer(float currentTime, float newDuration) {
    timerExpiration = currentTime + newDuration;
}

}  // namespace Mindrel
