/*
 * Evaluates a tree of transition conditions and reports those that fire to the brain. Wake links
 * sub-triggers to their parent, HandleInit passes a finder down the tree, and HandleEvaluate
 * combines a trigger's own condition with its sub-triggers. HandleInit has to run before
 * HandleEvaluate, which uses the finder settled there.
 */
#include "agent/base_trigger.h"

#include "agent/base_state.h"
#include "agent/mindrels.h"
#include "engine/log.h"
#include "engine/registration.h"
#include "engine/scene_object.h"

namespace Mindrel {

void BaseTrigger::Constructed() {
    objectFinder.MakeWhenNeeded(*this);
}

void BaseTrigger::Wake() {
    objectFinder.Wake(scene());
    for (const engine::Ref<BaseTrigger>& subTrigger : subTriggers) {
        if (subTrigger) {
            subTrigger->parentTrigger = this;
        }
    }
}

void BaseTrigger::ChangeToTransitionState(Mindrels& fsm) {
    BaseState* target = transitionState.get();
    // A missing target, or one that refuses entry such as a state still cooling down, leaves the
    // brain where it is.
    if (target && target->CanSwitchToState()) {
        fsm.ChangeActiveState(target);
    }
}

void BaseTrigger::HandleInit(Mindrels& fsm, const TaggedObjectFinderPtr& parentObjectFinder) {
    // Adopted before Init and the sub-triggers, because both work with the finder chosen here.
    objectFinder.Adopt(parentObjectFinder, ownsObjectFinder);
    objectFinder->CacheTransforms(CachePoint::StateChanged);
    Init(fsm);
    for (size_t i = 0; i < subTriggers.size(); ++i) {
        if (BaseTrigger* subTrigger = subTriggers[i].get()) {
            subTrigger->HandleInit(fsm, objectFinder);
        } else {
            WarnEmptySubTrigger();
        }
    }
}

bool BaseTrigger::HandleEvaluate(Mindrels& fsm) {
    const bool invert = CanInvertResult() && invertResult;
    bool result = false;
    if (enabled()) {
        const bool condition = Evaluate(fsm);
        // Inversion is an exclusive or: a false condition with invert set counts as holding.
        // Sub-triggers are evaluated only if it holds.
        result = condition != invert && CheckSubTriggers(fsm);
    }
    // Runs after the condition, and for disabled or unfired triggers too.
    objectFinder->CacheTransforms(CachePoint::EveryFrame);
    if (!result) {
        return false;
    }
    OnTriggered();
    // A sub-trigger that fired has already made its own SwitchFor call inside CheckSubTriggers, so
    // the parent's comes after it.
    fsm.SwitchFor(*this);
    return true;
}

bool BaseTrigger::CheckSubTriggers(Mindrels& fsm) {
    // Empty entries are skipped as if absent, so a list of only empty entries lets the trigger fire.
    bool anyPresent = false;
    for (size_t i = 0; i < subTriggers.size(); ++i) {
        BaseTrigger* subTrigger = subTriggers[i].get();
        if (!subTrigger) {
            WarnEmptySubTrigger();
            continue;
        }
        anyPresent = true;
        if (subTrigger->HandleEvaluate(fsm)) {
            return true;
        }
    }
    // Two empty entries give true; one empty entry and one that did not fire give false.
    return !anyPresent;
}

void BaseTrigger::AddSubTrigger(BaseTrigger& subTrigger) {
    subTriggers.emplace_back(subTrigger);
    // Linked here because this trigger's Wake may already have run.
    subTrigger.parentTrigger = this;
}

void BaseTrigger::WarnEmptySubTrigger() {
    warnedEmptySubTrigger_.Report(log(), engine::LogLevel::Warning, [&] {
        return "An empty sub-trigger entry of '" + GetDisplayName() + "' on '" + object().name() +
               "' is skipped";
    });
}

void RegisterBaseTriggerTypes() {
    engine::Register<BaseTrigger>("Mindrel.BaseTrigger")
        .Base<AIComponent>()
        .Field("invertResult", &BaseTrigger::invertResult,
               "fire when the condition does not hold (triggers that allow it)")
        .Field("ownsObjectFinder", &BaseTrigger::ownsObjectFinder,
               "keep this trigger's own finder instead of taking its owner's")
        .Field("subTriggers", &BaseTrigger::subTriggers,
               "further conditions: if there are any, at least one must hold too for this trigger to fire")
        .Field("objectFinder", &BaseTrigger::objectFinder,
               "what the trigger looks for (by default objects tagged \"Player\"); its owner's unless it has "
               "custom tags")
        .Field("transitionState", &BaseTrigger::transitionState,
               "state switched to when the trigger fires (a reference, or {\"state\": name} in its brain); "
               "none: the trigger only reports")
        .Field("parentTrigger", &BaseTrigger::parentTrigger,
               "the trigger this one is a sub-trigger of; set when the parent wakes");
}

}  // namespace Mindrel
