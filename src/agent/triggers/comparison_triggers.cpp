/*
 * Answers yes-or-no questions about the brain by comparing one value with a configured one. Item
 * counts and numeric user variables share the Compares template, which takes the condition enum of
 * either trigger. Boolean variables, the current state and scene layers are tested for plain
 * equality. Nothing is stored between evaluations here, so the answers follow the brain and the
 * finder's cache as they are at the call.
 */
#include "agent/triggers/comparison_triggers.h"

#include <algorithm>

#include "agent/mindrels.h"
#include "engine/node.h"
#include "engine/registration.h"
#include "engine/scene_object.h"

namespace Mindrel {

namespace {

// Both triggers' conditions count LessThan, GreaterThan, EqualTo from 0; any other value never holds.
template <class Condition, class T>
bool Compares(Condition condition, T value, T setting) {
    switch (condition) {
        case Condition::LessThan:
            return value < setting;
        case Condition::GreaterThan:
            return value > setting;
        case Condition::EqualTo:
            return value == setting;
    }
    return false;
}

}  // namespace

// GetTransforms has already dropped destroyed and re-tagged nodes, so they do not count. The size
// is cast to int because Compares takes both operands as one type. With GreaterThan and itemCount
// 2, two objects fail and three pass.
bool ItemCountTrigger::CheckCount() {
    const int count = static_cast<int>(objectFinder->GetTransforms().size());
    return Compares(comparisonCondition, count, itemCount);
}

bool CheckVariableTrigger::Evaluate(Mindrels& fsm) {
    // The index is checked while still signed, since a negative one would become a huge size_t in
    // the cast below.
    if (varIndex < 0 || varIndex >= static_cast<int>(fsm.userVariables.size())) {
        return false;
    }
    const MindrelVariable& variable = fsm.userVariables[static_cast<size_t>(varIndex)];
    if (variable.IsFloat() || variable.IsInteger()) {
        return CheckCount(variable);
    }
    // A boolean has no order, so checkCondition plays no part here.
    if (variable.IsBoolean()) {
        return variable.GetBoolValue() == boolValue;
    }
    // A variable of another kind has nothing to compare with, so the condition does not hold.
    return false;
}

bool CheckVariableTrigger::CheckCount(const MindrelVariable& selectedVar) const {
    // The setting is a whole number, so a variable of 2.5 is greater than 2 and less than 3 but
    // never equal to either.
    return Compares(checkCondition, selectedVar.GetFloatValue(), static_cast<float>(numValue));
}

bool CurrentStateTrigger::Evaluate(Mindrels& fsm) {
    // Compares identity, so another state of the same class does not match.
    return fsm.currentState() == checkState.get();
}

bool InSameLayerTrigger::Evaluate(Mindrels& fsm) {
    const int layer = fsm.object().layer();
    const auto& candidates = objectFinder->GetTransforms();
    // Stops at the first match and gives false for an empty list.
    return std::any_of(
        candidates.begin(), candidates.end(),
        [layer](const engine::Ref<engine::Node>& candidate) { return candidate->object().layer() == layer; });
}

namespace {

// Both comparisons spell their conditions alike.
template <class Condition>
void RegisterConditionNames() {
    // The two condition enums are distinct types, so this is instantiated and called once for
    // each.
    engine::RegisterEnum<Condition>({{Condition::LessThan, "LessThan"},
                                     {Condition::GreaterThan, "GreaterThan"},
                                     {Condition::EqualTo, "EqualTo"}});
}

}  // namespace

void RegisterComparisonTriggerTypes() {
    RegisterConditionNames<ItemCountTrigger::ComparisonCondition>();
    engine::Register<ItemCountTrigger>("Mindrel.ItemCountTrigger")
        .Base<BaseTrigger>()
        .Field("comparisonCondition", &ItemCountTrigger::comparisonCondition,
               "how the count of the finder's objects compares with itemCount")
        .Field("itemCount", &ItemCountTrigger::itemCount, "the count compared with");
    RegisterConditionNames<CheckVariableTrigger::CheckCondition>();
    engine::Register<CheckVariableTrigger>("Mindrel.CheckVariableTrigger")
        .Base<BaseTrigger>()
        .Field("varIndex", &CheckVariableTrigger::varIndex, "index of the user variable tested")
        .Field("checkCondition", &CheckVariableTrigger::checkCondition,
               "how it compares: less than, greater than or equal to the value")
        .Field("numValue", &CheckVariableTrigger::numValue, "the value a number variable is compared with")
        .Field("boolValue", &CheckVariableTrigger::boolValue, "the value a boolean variable must have");
    engine::Register<CurrentStateTrigger>("Mindrel.CurrentStateTrigger")
        .Base<BaseTrigger>()
        .Field("checkState", &CurrentStateTrigger::checkState,
               "fires while the brain's current state is this one");
    engine::Register<InSameLayerTrigger>("Mindrel.InSameLayerTrigger").Base<BaseTrigger>();
}

}  // namespace Mindrel
