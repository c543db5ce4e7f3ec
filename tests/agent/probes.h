// Small states and triggers for the agent core's tests: they record what the brain calls on them and let
// a test script their answers. The fixture (agent_arena.h) hands its journal to the probe states it adds.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "agent/base_state.h"
#include "agent/base_trigger.h"
#include "agent/cooldownable_state.h"
#include "agent/mindrels.h"

namespace agent_test {

using Journal = std::vector<std::string>;

// Records "<name>.<call>" into a shared journal; each call can run a scripted step.
template <class Base>
class ProbeStateOf : public Base {
public:
    Journal* journal = nullptr;
    bool reasonResult = true;
    std::function<void(Mindrel::Mindrels&)> onInit, onReason, onAction;
    int actions = 0;

    std::string DefaultDisplayName() const override { return "Probe"; }
    void Init(Mindrel::Mindrels& fsm) override { Step("Init", onInit, fsm); }
    bool Reason(Mindrel::Mindrels& fsm) override {
        Step("Reason", onReason, fsm);
        return reasonResult;
    }
    void Action(Mindrel::Mindrels& fsm) override {
        ++actions;
        Step("Action", onAction, fsm);
    }
    void StateEnded(Mindrel::Mindrels& fsm) override {
        Base::StateEnded(fsm);
        Record("StateEnded");
    }
    float lastDeltaTime() const { return this->deltaTime; }

private:
    void Record(const char* call) {
        if (journal) {
            journal->push_back(this->name + "." + call);
        }
    }
    void Step(const char* call, const std::function<void(Mindrel::Mindrels&)>& scripted,
              Mindrel::Mindrels& fsm) {
        Record(call);
        if (scripted) {
            scripted(fsm);
        }
    }
};

// BaseState::StateEnded is abstract; the probe's call to its base goes to this empty one.
class StateWithEmptyEnd : public Mindrel::BaseState {
public:
    void StateEnded(Mindrel::Mindrels&) override {}
};

using ProbeState = ProbeStateOf<StateWithEmptyEnd>;
using ProbeCooldownState = ProbeStateOf<Mindrel::CooldownableState>;

class ProbeTrigger : public Mindrel::BaseTrigger {
public:
    bool condition = false;
    bool invertible = true;
    int evaluations = 0;
    int inits = 0;
    int firings = 0;
    std::function<void(Mindrel::Mindrels&)> onEvaluate;

    std::string DefaultDisplayName() const override { return "Probe Trigger"; }
    void Init(Mindrel::Mindrels&) override { ++inits; }
    bool Evaluate(Mindrel::Mindrels& fsm) override {
        ++evaluations;
        if (onEvaluate) {
            onEvaluate(fsm);
        }
        return condition;
    }
    bool CanInvertResult() override { return invertible; }
    void OnTriggered() override { ++firings; }
};

}  // namespace agent_test
