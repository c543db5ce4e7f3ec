// Base of every transition condition: evaluated by its state (or every frame by the brain), optionally
// inverted and narrowed by sub-triggers; when it fires it switches the brain to its transition state.
#pragma once

#include <vector>

#include "agent/ai_component.h"
#include "agent/object_finder_slot.h"
#include "agent/state_reference.h"
#include "engine/fault_latch.h"
#include "engine/ref.h"

namespace Mindrel {

class BaseState;
class Mindrels;

// The fields an evaluation reads come first, so that they share the lines of the component's header with
// it: the flags, the sub-triggers and the finder; the transition and the parent, read when the trigger
// fires or is built, after them. A derived trigger's own fields then begin within the second line, and a
// trigger's blocks start at a line's start, so that a trigger of up to 128 bytes is read in two lines.
class alignas(64) BaseTrigger : public AIComponent {
    engine::FaultLatch warnedEmptySubTrigger_;  // first, in the bytes the base leaves

public:
    bool invertResult = false;
    bool ownsObjectFinder = false;
    std::vector<engine::Ref<BaseTrigger>> subTriggers;
    ObjectFinderSlot objectFinder;
    engine::Ref<BaseState> transitionState;
    engine::Ref<BaseTrigger> parentTrigger;

    // The trigger's own finder, made when first needed. Derived triggers that override this call it first.
    void Constructed() override;

    // The trigger's own preparation, run by HandleInit.
    virtual void Init(Mindrels& fsm) { static_cast<void>(fsm); }
    // The trigger's own condition.
    virtual bool Evaluate(Mindrels& fsm) = 0;
    // Refreshes the own finder at AtWake and adopts the sub-triggers; derived triggers that replace it
    // call it.
    void Wake() override;
    virtual bool CanInvertResult() { return true; }
    virtual void ChangeToTransitionState(Mindrels& fsm);
    // Called when the trigger fires, before its transition.
    virtual void OnTriggered() {}

    // Takes the owner's finder (unless this one owns its own: ownsObjectFinder or custom tags), refreshes it
    // at StateChanged, runs Init and initialises the sub-triggers with this trigger's finder.
    void HandleInit(Mindrels& fsm, const TaggedObjectFinderPtr& parentObjectFinder);
    // The (possibly inverted) condition and the sub-triggers; a firing trigger runs OnTriggered and its
    // transition and returns true. A disabled trigger never fires.
    bool HandleEvaluate(Mindrels& fsm);
    // Appends a sub-trigger; it is initialised with this trigger's next HandleInit.
    void AddSubTrigger(BaseTrigger& subTrigger);

private:
    bool CheckSubTriggers(Mindrels& fsm);
    void WarnEmptySubTrigger();
};

void RegisterBaseTriggerTypes();

}  // namespace Mindrel
