// Calls the agents near this one for help: every agent within the help radius that carries a help state
// willing to help walks to this agent's position. The state lasts a fixed time, then goes on.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "agent/cooldownable_state.h"
#include "engine/ref.h"

namespace engine {
class SceneObject;
}

namespace Mindrel {

class GetHelpState : public CooldownableState {
public:
    float helpRadius = 30;
    std::string helpTag = "Untagged";
    float stateDuration = 1;
    engine::Ref<BaseState> changeToState;

    std::string DefaultDisplayName() const override { return "GetHelp"; }
    // Calls the helpers, plays a sound and sends "OnGetHelp" (no receiver required) to the brain's object.
    void Init(Mindrels& fsm) override;
    bool Reason(Mindrels& fsm) override;
    void Action(Mindrels& fsm) override;

    // Every active object tagged helpTag, this agent's own included when it carries the tag. The pointers
    // are for the moment of the call.
    virtual std::vector<engine::SceneObject*> GetPotentialHelpers();
    // Sends the other brain to `helpTargetPosition` through its first help state, if it has one that helps.
    void HelpAnotherFSM(glm::vec3 helpTargetPosition, Mindrels& otherFSM);

private:
    float endStateTime = 0;
};

void RegisterGetHelpStateTypes();

}  // namespace Mindrel
