/*
 * Evaluate takes at most one new noise per call and leaves its position in heardAt_.
 * ChangeToTransitionState reads that position, so it has to follow an Evaluate that returned true.
 * The heard_ list persists between calls and keeps a noise from firing twice.
 */
#include "heard_noise_trigger.h"

#include <algorithm>

#include "agent/mindrels.h"
#include "agent/tagged_object_finder.h"
#include "engine/node.h"
#include "engine/registration.h"
#include "investigate_state.h"

namespace Guards {

bool HeardNoiseTrigger::Evaluate(Mindrel::Mindrels& fsm) {
    const float reach = hearingDistance * Mindrel::BaseState::difficulty;
    for (const engine::Ref<engine::Node>& noise : objectFinder->GetTransforms()) {
        if (!noise || AlreadyHeard(*noise)) {
            continue;
        }
        const glm::vec3 offset = noise->position() - fsm.node().position();
        // Squared lengths save a square root, and height counts too: at difficulty 1.5 the default
        // 6 reaches 9, so 81 is the limit.
        if (glm::dot(offset, offset) <= reach * reach) {
            heard_.push_back(noise.get());
            heardAt_ = noise->position();
            return true;
        }
    }
    return false;
}

void HeardNoiseTrigger::ChangeToTransitionState(Mindrel::Mindrels& fsm) {
    // The cast gives null for an empty reference or another kind of state, and the switch then
    // goes ahead without a point.
    if (auto* investigate = dynamic_cast<InvestigateState*>(transitionState.get())) {
        investigate->SetPointOfInterest(heardAt_);
    }
    BaseTrigger::ChangeToTransitionState(fsm);
}

bool HeardNoiseTrigger::AlreadyHeard(const engine::Node& noise) const {
    return std::any_of(heard_.begin(), heard_.end(),
                       [&](const engine::Ref<engine::Node>& entry) { return entry.get() == &noise; });
}

void RegisterHeardNoiseTrigger() {
    engine::Register<HeardNoiseTrigger>("Guards.HeardNoiseTrigger")
        .Base<Mindrel::BaseTrigger>()
        .Field("hearingDistance", &HeardNoiseTrigger::hearingDistance,
               "how far a noise is heard, at Normal difficulty");
}

}  // namespace Guards
