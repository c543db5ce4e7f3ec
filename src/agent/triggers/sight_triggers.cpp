/*
 * Asks the brain for the closest player in sight and turns the answer, or a long enough lack of
 * one, into a change of state. Two of the triggers replace the plain switch with one that may
 * first hand a seek state its target. The sighting variant takes that target from its latest
 * evaluation, so Evaluate has to run before ChangeToTransitionState; the timed variant takes it
 * from the state the agent was in before.
 */
#include "agent/triggers/sight_triggers.h"

#include "agent/mindrels.h"
#include "agent/states/attack_state.h"
#include "agent/triggers/seek_target.h"
#include "engine/clock.h"
#include "engine/node.h"
#include "engine/registration.h"

namespace Mindrel {

engine::Node* LineOfSightTrigger::FindPlayerInSight(Mindrels& fsm) {
    return fsm.GetClosestPlayerWithinSight(objectFinder->GetTransforms(), true, sightTransformOverride.get());
}

bool LineOfSightTrigger::Evaluate(Mindrels& fsm) {
    return FindPlayerInSight(fsm) != nullptr;
}

bool MultiPlayerLineOfSightTrigger::Evaluate(Mindrels& fsm) {
    // Overwritten on each evaluation, so a miss also clears the player seen earlier.
    seenPlayer = FindPlayerInSight(fsm);
    return static_cast<bool>(seenPlayer);
}

void MultiPlayerLineOfSightTrigger::ChangeToTransitionState(Mindrels& fsm) {
    BaseState* target = transitionState.get();
    if (!target || !target->CanSwitchToState()) {
        return;
    }
    // Pinned before the switch, so the target is already set when the state becomes active.
    // Targets of other types are entered without a pin.
    if (auto* seekState = dynamic_cast<SeekState*>(target)) {
        PinSeekTarget(*seekState, seenPlayer.get());
    }
    fsm.ChangeActiveState(target);
}

bool NoPlayerInSightTrigger::Evaluate(Mindrels& fsm) {
    const float now = time().time();
    if (fsm.GetClosestPlayerWithinSight(objectFinder->GetTransforms(), false, nullptr)) {
        timerStarted = false;
        return false;
    }
    // With triggerAfterTime 3 and the first miss at 10, triggerTime is 13: an evaluation at 13 is
    // still false, a later one true, and it stays true until a sighting.
    if (timerStarted) {
        return now > triggerTime;
    }
    triggerTime = now + triggerAfterTime;
    timerStarted = true;
    return false;
}

void CustomNoPlayerInSightTrigger::ChangeToTransitionState(Mindrels& fsm) {
    BaseState* target = transitionState.get();
    if (!target || !target->CanSwitchToState()) {
        return;
    }
    auto* attackState = dynamic_cast<AttackState*>(fsm.previousState());
    auto* seekState = dynamic_cast<SeekState*>(target);
    if (attackState && seekState) {
        PinSeekTarget(*seekState, attackState->GetLastKnownTarget());
    }
    fsm.ChangeActiveState(target);
}

void RegisterSightTriggerTypes() {
    engine::Register<LineOfSightTrigger>("Mindrel.LineOfSightTrigger")
        .Base<BaseTrigger>()
        .Field("sightTransformOverride", &LineOfSightTrigger::sightTransformOverride,
               "eye node to look from instead of the brain's eye");
    engine::Register<MultiPlayerLineOfSightTrigger>("Mindrel.MultiPlayerLineOfSightTrigger")
        .Base<LineOfSightTrigger>();
    engine::Register<NoPlayerInSightTrigger>("Mindrel.NoPlayerInSightTrigger")
        .Base<BaseTrigger>()
        .Field("triggerAfterTime", &NoPlayerInSightTrigger::triggerAfterTime,
               "game seconds without a player in sight before it fires");
    engine::Register<CustomNoPlayerInSightTrigger>("Mindrel.CustomNoPlayerInSightTrigger")
        .Base<NoPlayerInSightTrigger>();
}

}  // namespace Mindrel
