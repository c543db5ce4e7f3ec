// A trigger of the game's own: fires when a node of its finder (tagged "Noise" in the scene file) is within
// hearing distance, each noise once, and hands the noise's position to an InvestigateState it switches to.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "agent/base_trigger.h"
#include "engine/ref.h"

namespace engine {
class Node;
}

namespace Guards {

class HeardNoiseTrigger : public Mindrel::BaseTrigger {
public:
    float hearingDistance = 6;  // at Normal difficulty; scaled by it

    std::string DefaultDisplayName() const override { return "Heard Noise"; }
    bool Evaluate(Mindrel::Mindrels& fsm) override;
    void ChangeToTransitionState(Mindrel::Mindrels& fsm) override;

private:
    bool AlreadyHeard(const engine::Node& noise) const;

    std::vector<engine::Ref<engine::Node>> heard_;
    glm::vec3 heardAt_{0};
};

void RegisterHeardNoiseTrigger();

}  // namespace Guards
