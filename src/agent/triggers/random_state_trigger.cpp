/*
 * Draws one of several states by weight and makes it the target of the transition. Evaluate stores
 * the draw in result, and ChangeToTransitionState later switches to it, so it must run after an
 * evaluation. Each evaluation draws again and replaces the earlier result.
 */
#include "agent/triggers/random_state_trigger.h"

#include "agent/mindrels.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/registration.h"

namespace Mindrel {

bool GoToRandomStateTrigger::Evaluate(Mindrels& fsm) {
    GetRandomResult(fsm, result, random().Value());
    return true;
}

void GoToRandomStateTrigger::ChangeToTransitionState(Mindrels& fsm) {
    fsm.ChangeActiveState(result.get());
}

bool GoToRandomStateTrigger::GetRandomResult(Mindrels&, engine::Ref<BaseState>& resultState,
                                             float randomValue) {
    resultState = nullptr;
    if (states.empty()) {
        log().Warning("The 'Go To Random State Trigger' requires at least 1 possible state!");
        resultState = transitionState;
        return true;
    }
    // With weights 0.5 and 0.3 the rest falls to 0.5, then 0.2: a draw of 0.7 takes the first
    // state, 0.3 the second, and 0.1 neither, which leaves the transition state.
    float remaining = 1;
    for (size_t i = 0; i < states.size(); ++i) {
        remaining -= WeightOf(i);
        if (remaining < randomValue) {
            resultState = states[i];
            return true;
        }
    }
    resultState = transitionState;
    return true;
}

float GoToRandomStateTrigger::WeightOf(size_t index) {
    if (index < weights.size()) {
        return weights[index];
    }
    warnedMissingWeight_.Report(log(), engine::LogLevel::Warning,
                                "The 'Go To Random State Trigger' has fewer weights than states; the states "
                                "without a weight are never chosen.");
    // A zero weight leaves the rest unchanged, so a test that has just failed for the state before
    // fails again here.
    return 0;
}

void RegisterRandomStateTriggerTypes() {
    engine::Register<GoToRandomStateTrigger>("Mindrel.GoToRandomStateTrigger")
        .Base<BaseTrigger>()
        .Field("states", &GoToRandomStateTrigger::states,
               "states one of which is drawn each time the trigger fires")
        .Field("weights", &GoToRandomStateTrigger::weights,
               "the states' chances, in their order; a state without one is never drawn, and the chance left "
               "over goes to transitionState");
}

}  // namespace Mindrel
