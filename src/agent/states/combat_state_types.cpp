/*
 * Describes the combat states to the engine's registry, tying the names used in scene files to
 * members of the classes. One helper covers the attacking states with the data they send, the
 * other the states that move the agent. Each description names its direct base and lists the
 * members the class itself adds, so a setting needs a Field line here before it can be reached by
 * name.
 */
#include "agent/states/combat_state_types.h"

#include "agent/mindrels.h"
#include "agent/states/attack_state.h"
#include "agent/states/seek_state.h"
#include "agent/states/state_machine_attack_state.h"
#include "agent/states/step_back_state.h"
#include "engine/media/animator.h"
#include "engine/registration.h"

namespace Mindrel {

namespace {

void RegisterAttackStates() {
    // The names carry no values, so their order has to follow the enumerators: Animation first,
    // Interval second.
    engine::RegisterEnum<AttackState::AttackMode>({"Animation", "Interval"});
    // Registered without a base, as it is a plain message argument. The damage values are not
    // listed because they are functions that ask attackState at the time of the call.
    engine::Register<AttackData>("Mindrel.AttackData")
        .Field("fsm", &AttackData::fsm)
        .Field("attackState", &AttackData::attackState)
        .Field("target", &AttackData::target);
    // attackCount is listed beside the settings, so the progress towards a reload can be set by
    // name too. Timers, targets and animation references stay out, as the state works them out
    // while it runs.
    engine::Register<AttackState>("Mindrel.AttackState")
        .Base<CooldownableState>()
        .Field("attackDamage", &AttackState::attackDamage)
        .Field("plusOrMinusDamage", &AttackState::plusOrMinusDamage)
        .Field("findVisibleTargetsOnly", &AttackState::findVisibleTargetsOnly)
        .Field("attackAnimName", &AttackState::attackAnimName)
        .Field("attackPoint", &AttackState::attackPoint)
        .Field("inheritPreviousStateMovement", &AttackState::inheritPreviousStateMovement)
        .Field("scriptWithAttackMethod", &AttackState::scriptWithAttackMethod)
        .Field("methodName", &AttackState::methodName)
        .Field("attackBasedOn", &AttackState::attackBasedOn)
        .Field("initialAttackTime", &AttackState::initialAttackTime)
        .Field("attackInterval", &AttackState::attackInterval)
        .Field("attacksBeforeReload", &AttackState::attacksBeforeReload)
        .Field("attackCount", &AttackState::attackCount)
        .Field("reloadState", &AttackState::reloadState)
        .Field("noTargetState", &AttackState::noTargetState);
    // Builds on AttackState and adds two fields, leaving the damage and pacing settings to the
    // base description.
    engine::Register<StateMachineAttackState>("Mindrel.StateMachineAttackState")
        .Base<AttackState>()
        .Field("animator", &StateMachineAttackState::animator)
        .Field("stateMachineLayerIndex", &StateMachineAttackState::stateMachineLayerIndex);
}

void RegisterMovingStates() {
    engine::Register<SeekState>("Mindrel.SeekState")
        .Base<BaseState>()
        .Field("specifySeekTarget", &SeekState::specifySeekTarget)
        .Field("seekTarget", &SeekState::seekTarget)
        .Field("seekTargetReachedState", &SeekState::seekTargetReachedState)
        .Field("noSeekTargetFoundState", &SeekState::noSeekTargetFoundState)
        .Field("distanceToTargetThreshold", &SeekState::distanceToTargetThreshold)
        .Field("encircleTarget", &SeekState::encircleTarget)
        .Field("destroyTargetWhenReached", &SeekState::destroyTargetWhenReached)
        .Field("getAsCloseAsPossible", &SeekState::getAsCloseAsPossible)
        .Field("noMovementState", &SeekState::noMovementState);
    engine::Register<StepBackState>("Mindrel.StepBackState")
        .Base<BaseState>()
        .Field("nextState", &StepBackState::nextState)
        .Field("distance", &StepBackState::distance)
        .Field("stopThreshold", &StepBackState::stopThreshold);
}

}  // namespace

void RegisterCombatStateTypes() {
    RegisterAttackStates();
    RegisterMovingStates();
}

}  // namespace Mindrel
