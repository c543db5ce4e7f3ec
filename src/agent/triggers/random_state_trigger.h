// A weighted random choice among several states: whenever its sub-triggers allow, it draws a state by
// weight and switches to it; what the weights leave over falls to the transition state.
#pragma once

#include <string>
#include <vector>

#include "agent/base_trigger.h"
#include "engine/fault_latch.h"
#include "engine/ref.h"

namespace Mindrel {

class GoToRandomStateTrigger : public BaseTrigger {
public:
    std::vector<engine::Ref<BaseState>> states;
    // One weight per state; a state without a weight is never drawn (one warning the first time).
    std::vector<float> weights;

    std::string DefaultDisplayName() const override { return "Go To Random State"; }
    // Draws the state and holds.
    bool Evaluate(Mindrels& fsm) override;
    bool CanInvertResult() override { return false; }
    void ChangeToTransitionState(Mindrels& fsm) override;

    // Walks the states subtracting their weights from 1 and takes the first at which the rest falls below
    // randomValue; none taken, or no states at all (with a warning), gives the transition state.
    bool GetRandomResult(Mindrels& fsm, engine::Ref<BaseState>& resultState, float randomValue);

private:
    float WeightOf(size_t index);

    engine::Ref<BaseState> result;
    engine::FaultLatch warnedMissingWeight_;
};

void RegisterRandomStateTriggerTypes();

}  // namespace Mindrel
