// Transitions on what the agent sees: a player in sight (optionally pinning that player as the chase's
// target), or no player in sight for a while (optionally resuming the chase of the last attacked node).
#pragma once

#include <string>

#include "agent/base_trigger.h"
#include "engine/ref.h"

namespace engine {
class Node;
}

namespace Mindrel {

// Fires while a candidate is in sight, with the brain's random fall-off toward the edge of the view.
class LineOfSightTrigger : public BaseTrigger {
public:
    // The eye to look from instead of the brain's.
    engine::Ref<engine::Node> sightTransformOverride;

    std::string DefaultDisplayName() const override { return "Line Of Sight"; }
    bool Evaluate(Mindrels& fsm) override;

protected:
    // The nearest candidate in sight, or none.
    engine::Node* FindPlayerInSight(Mindrels& fsm);
};

// The sight test that also pins the seen player on a seek state it switches to.
class MultiPlayerLineOfSightTrigger : public LineOfSightTrigger {
public:
    bool Evaluate(Mindrels& fsm) override;
    void ChangeToTransitionState(Mindrels& fsm) override;

private:
    engine::Ref<engine::Node> seenPlayer;
};

// Fires once no candidate has been in sight for longer than triggerAfterTime. Sight is judged without the
// random fall-off. The timer survives visits of the owning state: entering does not reset it, a sighting
// does.
class NoPlayerInSightTrigger : public BaseTrigger {
public:
    float triggerAfterTime = 0;

    std::string DefaultDisplayName() const override { return "No Player In Sight"; }
    void Init(Mindrels&) override {}
    bool Evaluate(Mindrels& fsm) override;

private:
    float triggerTime = 0;
    bool timerStarted = false;
};

// The no-player timer that, when the agent came from an attack state into a seek state's transition,
// pins the node last attacked as the chase's target.
class CustomNoPlayerInSightTrigger : public NoPlayerInSightTrigger {
public:
    void ChangeToTransitionState(Mindrels& fsm) override;
};

void RegisterSightTriggerTypes();

}  // namespace Mindrel
