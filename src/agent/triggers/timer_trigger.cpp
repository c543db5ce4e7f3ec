/*
 * Holds one expiry moment on the game clock and reports true on evaluations later than it. Wake
 * sets the moment in every reset mode, and the mode then decides whether Init or OnTriggered sets
 * it again. Without such a restart an expired timer keeps reporting true.
 */
#include "agent/triggers/timer_trigger.h"

#include "engine/clock.h"
#include "engine/random.h"
#include "engine/registration.h"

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
    // With duration 10, spread 4 and draws 0.75 and 0.25, the timer runs 10 + (3 - 1) = 12
    // seconds. A spread larger than the duration can give a negative time, which has expired at
    // once.
    ResetTimer(time().time(), duration + (r1 * plusOrMinusDuration - r2 * plusOrMinusDuration));
}

void TimerTrigger::ResetTimer(float currentTime, float newDuration) {
    timerExpiration = currentTime + newDuration;
}

void RegisterTimerTriggerTypes() {
    engine::RegisterEnum<ResetMode>({{ResetMode::OnStateEnter, "OnStateEnter"},
                                     {ResetMode::WhenTriggered, "WhenTriggered"},
                                     {ResetMode::Never, "Never"}});
    engine::Register<TimerTrigger>("Mindrel.TimerTrigger")
        .Base<BaseTrigger>()
        .Field("duration", &TimerTrigger::duration, "game seconds until it fires")
        .Field("plusOrMinusDuration", &TimerTrigger::plusOrMinusDuration,
               "random spread of the duration, either way")
        .Field("timerResetMode", &TimerTrigger::timerResetMode,
               "when the timer restarts: on the state's entry, each time it fires, or never")
        .Operation("ResetTimer", static_cast<void (TimerTrigger::*)()>(&TimerTrigger::ResetTimer));
}

}  // namespace Mindrel
