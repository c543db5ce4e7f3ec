// The state of an agent answering a call for help: it walks to the point the caller gave and goes on once
// it is there.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "agent/base_state.h"
#include "engine/ref.h"

namespace Mindrel {

// When an agent accepts a call for help: always, or only while its current state is one of `helpStates`.
enum class HelpCondition { AlwaysHelp, WhenInSpecificStates };

class HelpState : public BaseState {
public:
    HelpCondition helpCondition = HelpCondition::AlwaysHelp;
    std::vector<engine::Ref<BaseState>> helpStates;
    float withinHelpPointDistance = 1;
    // Written by the caller.
    glm::vec3 helpPoint{0};
    engine::Ref<BaseState> helpPointReachedState;

    std::string DefaultDisplayName() const override { return "Help"; }
    void Init(Mindrels& fsm) override;
    bool Reason(Mindrels& fsm) override;
    void Action(Mindrels& fsm) override;
    void StateEnded(Mindrels& fsm) override;

    // States count as the same when their names are equal (ordinal): a current state matches an entry of
    // helpStates of the same name. An empty list never matches.
    bool CanHelp(Mindrels& fsm);
};

void RegisterHelpStateTypes();

}  // namespace Mindrel
