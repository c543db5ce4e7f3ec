/*
 * Describes the general-purpose states to the engine's registry so that scene files can name them
 * and their settings. The work is split over three helpers by theme, and RegisterGeneralStateTypes
 * runs them in turn. GotHitState, GetHelpState, GetInvisibleState and DefendState name
 * CooldownableState as their base, the others BaseState. That choice has to follow the C++
 * inheritance, and a renamed string has to be renamed in the scene files that use it.
 */
#include "agent/states/general_state_types.h"

#include "agent/cooldownable_state.h"
#include "agent/states/change_state.h"
#include "agent/states/change_tag_state.h"
#include "agent/states/dead_state.h"
#include "agent/states/defend_state.h"
#include "agent/states/flee_state.h"
#include "agent/states/get_help_state.h"
#include "agent/states/get_invisible_state.h"
#include "agent/states/got_hit_state.h"
#include "agent/states/help_state.h"
#include "agent/states/idle_state.h"
#include "agent/states/off_mesh_link_state.h"
#include "agent/states/patrol_state.h"
#include "agent/states/wander_state.h"
#include "engine/registration.h"

namespace Mindrel {

namespace {

void RegisterSimpleStates() {
    // RegisterChangeStateTypes gives the same description under the same name; a field added to
    // one belongs in the other as well. The same holds for the dead, get-help, change-tag, defend
    // and flee states.
    engine::Register<ChangeState>("Mindrel.ChangeState")
        .Base<BaseState>()
        .Field("changeInto", &ChangeState::changeInto);
    // The removal time is left out, as DeadState computes it from destroyAfterTime on each entry.
    engine::Register<DeadState>("Mindrel.DeadState")
        .Base<BaseState>()
        .Field("destroyObject", &DeadState::destroyObject)
        .Field("destroyAfterTime", &DeadState::destroyAfterTime)
        .Field("destroyColliders", &DeadState::destroyColliders)
        .Field("destroyComponents", &DeadState::destroyComponents)
        .Field("componentsToDestroy", &DeadState::componentsToDestroy)
        .Field("changeTag", &DeadState::changeTag)
        .Field("deadTag", &DeadState::deadTag);
    engine::Register<GotHitState>("Mindrel.GotHitState")
        .Base<CooldownableState>()
        .Field("hitStateDuration", &GotHitState::hitStateDuration)
        .Field("returnToPreviousState", &GotHitState::returnToPreviousState)
        .Field("changeToState", &GotHitState::changeToState);
    // stateDuration is the setting; the end time derived from it is private to a visit and has no
    // field.
    engine::Register<GetHelpState>("Mindrel.GetHelpState")
        .Base<CooldownableState>()
        .Field("helpRadius", &GetHelpState::helpRadius)
        .Field("helpTag", &GetHelpState::helpTag)
        .Field("stateDuration", &GetHelpState::stateDuration)
        .Field("changeToState", &GetHelpState::changeToState);
    // RegisterEnum is given names without values, so their position is what links them to the
    // enumerators. A new name goes where its enumerator stands; inserted elsewhere, it would shift
    // the meaning of those after it.
    engine::RegisterEnum<HelpCondition>({"AlwaysHelp", "WhenInSpecificStates"});
    engine::Register<HelpState>("Mindrel.HelpState")
        .Base<BaseState>()
        .Field("helpCondition", &HelpState::helpCondition)
        .Field("helpStates", &HelpState::helpStates)
        .Field("withinHelpPointDistance", &HelpState::withinHelpPointDistance)
        .Field("helpPoint", &HelpState::helpPoint)
        .Field("helpPointReachedState", &HelpState::helpPointReachedState);
    engine::Register<GetInvisibleState>("Mindrel.GetInvisibleState")
        .Base<CooldownableState>()
        .Field("returnToPreviousState", &GetInvisibleState::returnToPreviousState)
        .Field("goToState", &GetInvisibleState::goToState)
        .Field("duration", &GetInvisibleState::duration)
        .Field("disableColliders", &GetInvisibleState::disableColliders);
}

void RegisterWalkingStates() {
    engine::Register<IdleState>("Mindrel.IdleState")
        .Base<BaseState>()
        .Field("rotatesTowardTarget", &IdleState::rotatesTowardTarget);
    engine::RegisterEnum<PatrolMode>({"Once", "Loop", "PingPong", "Random"});
    // A separate choice from PatrolMode, though both lists contain the name Random; each name
    // belongs to its own enum type.
    engine::RegisterEnum<ContinuePatrolMode>(
        {"Reset", "ContinuePrevious", "NearestNode", "NearestNextNode", "Random"});
    // ResetPatrol is added as an operation, not a field: it is a method to be called by name, in
    // the way DefendState's messages are sent by method name.
    engine::Register<PatrolState>("Mindrel.PatrolState")
        .Base<BaseState>()
        .Field("patrolPointsGroup", &PatrolState::patrolPointsGroup)
        .Field("pointDistanceThreshold", &PatrolState::pointDistanceThreshold)
        .Field("useAccurateCornering", &PatrolState::useAccurateCornering)
        .Field("corneringError", &PatrolState::corneringError)
        .Field("patrolMode", &PatrolState::patrolMode)
        .Field("continuePatrolMode", &PatrolState::continuePatrolMode)
        .Field("patrolEndedState", &PatrolState::patrolEndedState)
        .Operation("ResetPatrol", &PatrolState::ResetPatrol);
    engine::Register<WanderState>("Mindrel.WanderState")
        .Base<BaseState>()
        .Field("floorLayers", &WanderState::floorLayers)
        .Field("stayCloseToPoint", &WanderState::stayCloseToPoint)
        .Field("anchorPoint", &WanderState::anchorPoint)
        .Field("maxDistanceFromAnchor", &WanderState::maxDistanceFromAnchor);
}

void RegisterTagDefendFleeAndLinkStates() {
    // newTag is the state's one setting; the tag the object had before is not stored.
    engine::Register<ChangeTagState>("Mindrel.ChangeTagState")
        .Base<BaseState>()
        .Field("newTag", &ChangeTagState::newTag);
    // The two method names are plain strings, matched only when a message is sent, so registration
    // can't tell whether the receiver has them.
    engine::Register<DefendState>("Mindrel.DefendState")
        .Base<CooldownableState>()
        .Field("defensiveBonus", &DefendState::defensiveBonus)
        .Field("defensiveCallScript", &DefendState::defensiveCallScript)
        .Field("startDefendMethodName", &DefendState::startDefendMethodName)
        .Field("endDefendMethodName", &DefendState::endDefendMethodName);
    // Follows the order of FleeMode in the header, where AwayFromNearestTaggedObject comes last
    // and is the default of fleeMode.
    engine::RegisterEnum<FleeMode>(
        {"NearestTaggedObject", "FixedTarget", "Direction", "AwayFromNearestTaggedObject"});
    // Settings only: the squared limits, the refuge list and the current target are filled in by
    // the state itself while it runs.
    engine::Register<FleeState>("Mindrel.FleeState")
        .Base<BaseState>()
        .Field("fleeMode", &FleeState::fleeMode)
        .Field("fleeTargetTag", &FleeState::fleeTargetTag)
        .Field("fleeToTarget", &FleeState::fleeToTarget)
        .Field("fleeDirection", &FleeState::fleeDirection)
        .Field("flightEndedState", &FleeState::flightEndedState)
        .Field("distanceToTargetThreshold", &FleeState::distanceToTargetThreshold)
        .Field("stopFleeDistance", &FleeState::stopFleeDistance);
    engine::Register<OffMeshLinkState>("Mindrel.OffMeshLinkState")
        .Base<BaseState>()
        .Field("jumpDelay", &OffMeshLinkState::jumpDelay)
        .Field("returnToPreviousState", &OffMeshLinkState::returnToPreviousState)
        .Field("transitionState", &OffMeshLinkState::transitionState);
}

}  // namespace

// A new general state needs its description in one of these helpers to be registered through this
// call.
void RegisterGeneralStateTypes() {
    RegisterSimpleStates();
    RegisterWalkingStates();
    RegisterTagDefendFleeAndLinkStates();
}

}  // namespace Mindrel
