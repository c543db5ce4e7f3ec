// Transitions on how far the tagged objects (by default the players) are from the agent: nearer than a
// threshold, or farther than it, combined over several candidates by any or all.
#pragma once

#include <string>

#include "agent/base_trigger.h"

namespace Mindrel {

// How a distance trigger combines several candidates; Default means the trigger class's own choice.
enum class DistanceNegotiation { Default, Any, All };

class DistanceTrigger : public BaseTrigger {
public:
    float distanceThreshold = 1;
    DistanceNegotiation negotiationMode = DistanceNegotiation::Default;

    // Squared distances from the brain's own node, compared strictly, so a candidate exactly at the
    // threshold passes neither the within nor the beyond test.
    bool Evaluate(Mindrels& fsm) override;
    virtual bool ResultForNoTaggedObjectsFound() const = 0;
    virtual DistanceNegotiation GetDefaultNegotiationMode() const = 0;
    virtual bool Compare(float sqrMagnitude, float sqrThreshold) const = 0;

    DistanceNegotiation GetNegotiationMode() const;
};

// Fires when any candidate is nearer than the threshold; never with no candidates.
class WithinDistanceTrigger : public DistanceTrigger {
public:
    std::string DefaultDisplayName() const override { return "Within Distance"; }
    bool ResultForNoTaggedObjectsFound() const override { return false; }
    DistanceNegotiation GetDefaultNegotiationMode() const override { return DistanceNegotiation::Any; }
    bool Compare(float sqrMagnitude, float sqrThreshold) const override {
        return sqrMagnitude < sqrThreshold;
    }
};

// Fires when every candidate is farther than the threshold; always with no candidates.
class BeyondDistanceTrigger : public DistanceTrigger {
public:
    std::string DefaultDisplayName() const override { return "Beyond Distance"; }
    bool ResultForNoTaggedObjectsFound() const override { return true; }
    DistanceNegotiation GetDefaultNegotiationMode() const override { return DistanceNegotiation::All; }
    bool Compare(float sqrMagnitude, float sqrThreshold) const override {
        return sqrMagnitude > sqrThreshold;
    }
};

void RegisterDistanceTriggerTypes();

}  // namespace Mindrel
