// Transition after a time on the game clock, with a random spread, restarted on entry of the owning state,
// each time it fires, or never.
#pragma once

#include <string>

#include "agent/base_trigger.h"

namespace Mindrel {

enum class ResetMode { OnStateEnter, WhenTriggered, Never };

class TimerTrigger : public BaseTrigger {
public:
    float duration = 1;
    // The expiry lies within ±plusOrMinusDuration of duration, most often near it.
    float plusOrMinusDuration = 0;
    ResetMode timerResetMode = ResetMode::OnStateEnter;

    std::string DefaultDisplayName() const override { return "Timer"; }
    // Starts the timer and nothing else: this trigger's finder is not refreshed when it wakes and its
    // sub-triggers learn their parent only from AddSubTrigger.
    void Wake() override;
    void Init(Mindrels& fsm) override;
    bool Evaluate(Mindrels& fsm) override;
    void OnTriggered() override;

    // Expires duration ± the difference of two uniform draws × plusOrMinusDuration from now.
    void ResetTimer();
    void ResetTimer(float currentTime, float duration);
    bool DidTimeExpire(float currentTime) const { return timerExpiration < currentTime; }

private:
    float timerExpiration = 0;
};

void RegisterTimerTriggerTypes();

}  // namespace Mindrel
