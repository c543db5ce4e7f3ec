// Transitions that compare something the brain knows with a setting: how many tagged objects its finder
// yields, one of its user variables, its current state, and whether a tagged object shares its layer.
#pragma once

#include <string>

#include "agent/base_trigger.h"
#include "engine/ref.h"

namespace Mindrel {

struct MindrelVariable;

// Display name: the class's full name, "Mindrel.ItemCountTrigger".
class ItemCountTrigger : public BaseTrigger {
public:
    enum class ComparisonCondition { LessThan, GreaterThan, EqualTo };

    ComparisonCondition comparisonCondition = ComparisonCondition::LessThan;
    int itemCount = 1;

    bool Evaluate(Mindrels&) override { return CheckCount(); }
    // The finder's count against itemCount; with the defaults: the finder yields nothing.
    bool CheckCount();
};

// Display name: the class's full name, "Mindrel.CheckVariableTrigger". Numbers (float and integer
// variables) compare with numValue, Boolean variables with boolValue; an index outside the brain's user
// variables never holds.
class CheckVariableTrigger : public BaseTrigger {
public:
    enum class CheckCondition { LessThan, GreaterThan, EqualTo };

    int varIndex = 0;
    CheckCondition checkCondition = CheckCondition::LessThan;
    int numValue = 1;
    bool boolValue = false;

    bool Evaluate(Mindrels& fsm) override;
    // The variable's number against numValue (equality is exact).
    bool CheckCount(const MindrelVariable& selectedVar) const;
};

// Holds while the brain's current state is checkState (with none: while the brain has no current state).
class CurrentStateTrigger : public BaseTrigger {
public:
    engine::Ref<BaseState> checkState;

    std::string DefaultDisplayName() const override { return "Current State"; }
    bool Evaluate(Mindrels& fsm) override;
};

// Holds when a tagged object is on the same scene layer as the brain's own object.
class InSameLayerTrigger : public BaseTrigger {
public:
    std::string DefaultDisplayName() const override { return "In Same Layer"; }
    bool Evaluate(Mindrels& fsm) override;
};

void RegisterComparisonTriggerTypes();

}  // namespace Mindrel
