/*
 * Compares the agent's distance to the finder's candidates with a threshold, working in squared
 * units so that no root is needed. Evaluate holds the shared loop, while the derived classes
 * supply the comparison, the answer for an empty list and the mode that Default stands for.
 */
#include "agent/triggers/distance_triggers.h"

#include "agent/mindrels.h"
#include "engine/math.h"
#include "engine/node.h"
#include "engine/registration.h"

namespace Mindrel {

DistanceNegotiation DistanceTrigger::GetNegotiationMode() const {
    return negotiationMode == DistanceNegotiation::Default ? GetDefaultNegotiationMode() : negotiationMode;
}

bool DistanceTrigger::Evaluate(Mindrels& fsm) {
    const auto& candidates = objectFinder->GetTransforms();
    // Must come before the loop: an empty list would leave result false, and the beyond test would
    // not fire.
    if (candidates.empty()) {
        return ResultForNoTaggedObjectsFound();
    }
    const glm::vec3 agentPosition = fsm.node().position();
    const float sqrThreshold = distanceThreshold * distanceThreshold;
    const DistanceNegotiation mode = GetNegotiationMode();
    bool result = false;
    for (const engine::Ref<engine::Node>& candidate : candidates) {
        // With threshold 5 and candidates at distances 3 and 8, the within test passes at once (9
        // < 25), while the beyond test fails at once (9 is not above 25).
        if (Compare(engine::SquaredDistance(candidate->position(), agentPosition), sqrThreshold)) {
            result = true;
            if (mode == DistanceNegotiation::Any) {
                return true;
            }
        } else if (mode == DistanceNegotiation::All) {
            return false;
        }
    }
    // Under Any this is reached only when no candidate passed, under All only when they all did.
    return result;
}

void RegisterDistanceTriggerTypes() {
    engine::RegisterEnum<DistanceNegotiation>({{DistanceNegotiation::Default, "Default"},
                                               {DistanceNegotiation::Any, "Any"},
                                               {DistanceNegotiation::All, "All"}});
    engine::Register<DistanceTrigger>("Mindrel.DistanceTrigger")
        .Base<BaseTrigger>()
        .Field("distanceThreshold", &DistanceTrigger::distanceThreshold,
               "the distance from the agent compared with (strictly)")
        .Field("negotiationMode", &DistanceTrigger::negotiationMode,
               "with several candidates: any or all must pass; Default: within takes any, beyond all");
    engine::Register<WithinDistanceTrigger>("Mindrel.WithinDistanceTrigger").Base<DistanceTrigger>();
    engine::Register<BeyondDistanceTrigger>("Mindrel.BeyondDistanceTrigger").Base<DistanceTrigger>();
}

}  // namespace Mindrel
