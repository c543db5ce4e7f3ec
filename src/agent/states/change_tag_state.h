// Gives the agent's object a new tag on entry, so that searches by tag find it (or drop it) from then on.
#pragma once

#include <string>

#include "agent/base_state.h"

namespace Mindrel {

class ChangeTagState : public BaseState {
public:
    std::string newTag = "Untagged";

    std::string DefaultDisplayName() const override { return "Change Tag"; }
    void Init(Mindrels& fsm) override;
    bool Reason(Mindrels& fsm) override;
    void Action(Mindrels& fsm) override;
    void StateEnded(Mindrels& fsm) override;
};

void RegisterChangeTagStateTypes();

}  // namespace Mindrel
