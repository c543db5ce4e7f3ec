// Transitions on the agent's health: above or at/below a threshold, and whether it is still alive.
#pragma once

#include <string>

#include "agent/base_trigger.h"

namespace Mindrel {

class HealthTrigger : public BaseTrigger {
public:
    float healthThreshold = 50;

    bool Evaluate(Mindrels& fsm) override { return IsThresholdCrossed(fsm); }
    virtual bool IsThresholdCrossed(Mindrels& fsm) = 0;
};

// Health strictly above the threshold.
class HighHealthTrigger : public HealthTrigger {
public:
    std::string DefaultDisplayName() const override { return "High Health"; }
    bool IsThresholdCrossed(Mindrels& fsm) override;
};

// Health at or below the threshold.
class LowHealthTrigger : public HealthTrigger {
public:
    std::string DefaultDisplayName() const override { return "Low Health"; }
    bool IsThresholdCrossed(Mindrels& fsm) override;
};

// Health strictly above 0.
class IsAliveTrigger : public BaseTrigger {
public:
    std::string DefaultDisplayName() const override { return "Is Alive"; }
    bool Evaluate(Mindrels& fsm) override;
};

void RegisterHealthTriggerTypes();

}  // namespace Mindrel
