/*
 * Registers the concrete trigger classes with the engine, each under a "Mindrel." name with its
 * base class and the fields that can be set from outside. RegisterTriggerTypes is the single entry
 * point and runs three groups in turn, each a plain list of registrations. Within a group, an enum
 * or a trigger used as a base is registered before the triggers that need it. The strings are the
 * names the registry knows, so renaming a C++ class or member does not by itself call for a new
 * string.
 */
#include "agent/triggers/trigger_types.h"

#include "agent/base_trigger.h"
#include "agent/states/seek_state.h"
#include "agent/triggers/audio_trigger.h"
#include "agent/triggers/comparison_triggers.h"
#include "agent/triggers/distance_triggers.h"
#include "agent/triggers/group_triggers.h"
#include "agent/triggers/health_triggers.h"
#include "agent/triggers/key_triggers.h"
#include "agent/triggers/navigation_triggers.h"
#include "agent/triggers/random_state_trigger.h"
#include "agent/triggers/sight_triggers.h"
#include "agent/triggers/speed_trigger.h"
#include "agent/triggers/timer_trigger.h"
#include "agent/triggers/view_triggers.h"
#include "engine/registration.h"

namespace Mindrel {

namespace {

// Shared by two separate comparison enums, so an edit here changes the names of both. The vector
// is built during static initialization, so registration must not be started from another file's
// static initializer, which could run before it.
const std::vector<std::string> kConditionNames{"LessThan", "GreaterThan", "EqualTo"};

// Starts the registration of a trigger that derives directly from BaseTrigger and hands back the
// builder, so that fields can be chained on. A trigger derived from another trigger calls
// engine::Register itself, to name that closer base instead.
template <class T>
engine::TypeBuilder<T> RegisterTrigger(std::string fullName) {
    // The builder's type depends on T, so the template keyword is needed for the compiler to read
    // Base<BaseTrigger> as a template call.
    return engine::Register<T>(std::move(fullName)).template Base<BaseTrigger>();
}

void RegisterDistanceAndSightTriggers() {
    engine::RegisterEnum<DistanceNegotiation>({"Default", "Any", "All"});
    RegisterTrigger<DistanceTrigger>("Mindrel.DistanceTrigger")
        .Field("distanceThreshold", &DistanceTrigger::distanceThreshold)
        .Field("negotiationMode", &DistanceTrigger::negotiationMode);
    // Neither variant lists a field: the threshold and the negotiation mode are registered once,
    // on DistanceTrigger, which both name as their base.
    engine::Register<WithinDistanceTrigger>("Mindrel.WithinDistanceTrigger").Base<DistanceTrigger>();
    engine::Register<BeyondDistanceTrigger>("Mindrel.BeyondDistanceTrigger").Base<DistanceTrigger>();

    RegisterTrigger<LineOfSightTrigger>("Mindrel.LineOfSightTrigger")
        .Field("sightTransformOverride", &LineOfSightTrigger::sightTransformOverride);
    // The pinned player is left out, as it is found while the game runs and is not a setting.
    engine::Register<MultiPlayerLineOfSightTrigger>("Mindrel.MultiPlayerLineOfSightTrigger")
        .Base<LineOfSightTrigger>();
    // Only the delay is registered; the running timer and its started flag are private run-time
    // state.
    RegisterTrigger<NoPlayerInSightTrigger>("Mindrel.NoPlayerInSightTrigger")
        .Field("triggerAfterTime", &NoPlayerInSightTrigger::triggerAfterTime);
    engine::Register<CustomNoPlayerInSightTrigger>("Mindrel.CustomNoPlayerInSightTrigger")
        .Base<NoPlayerInSightTrigger>();

    RegisterTrigger<SpeedExceededTrigger>("Mindrel.SpeedExceededTrigger")
        .Field("speedThreshold", &SpeedExceededTrigger::speedThreshold)
        .Field("maxDistanceFromAI", &SpeedExceededTrigger::maxDistanceFromAI)
        .Field("setTransformAsSeekTarget", &SpeedExceededTrigger::setTransformAsSeekTarget)
        .Field("seekState", &SpeedExceededTrigger::seekState);
}

void RegisterOtherTriggers() {
    // Only names are passed, without values, so keep them in the order in which ResetMode declares
    // its enumerators.
    engine::RegisterEnum<ResetMode>({"OnStateEnter", "WhenTriggered", "Never"});
    // ResetTimer is overloaded, so the cast picks the version without arguments; the bare member
    // pointer would be ambiguous.
    RegisterTrigger<TimerTrigger>("Mindrel.TimerTrigger")
        .Field("duration", &TimerTrigger::duration)
        .Field("plusOrMinusDuration", &TimerTrigger::plusOrMinusDuration)
        .Field("timerResetMode", &TimerTrigger::timerResetMode)
        .Operation("ResetTimer", static_cast<void (TimerTrigger::*)()>(&TimerTrigger::ResetTimer));

    RegisterTrigger<HealthTrigger>("Mindrel.HealthTrigger")
        .Field("healthThreshold", &HealthTrigger::healthThreshold);
    // The high and low variants take healthThreshold from HealthTrigger, so a field added there
    // need not be repeated here.
    engine::Register<HighHealthTrigger>("Mindrel.HighHealthTrigger").Base<HealthTrigger>();
    engine::Register<LowHealthTrigger>("Mindrel.LowHealthTrigger").Base<HealthTrigger>();
    RegisterTrigger<IsAliveTrigger>("Mindrel.IsAliveTrigger");

    RegisterTrigger<IsOnOffMeshLinkTrigger>("Mindrel.IsOnOffMeshLinkTrigger");
    RegisterTrigger<PathReachableTrigger>("Mindrel.PathReachableTrigger")
        .Field("ureachableThreshold", &PathReachableTrigger::ureachableThreshold)
        .Field("ignoreYPosition", &PathReachableTrigger::ignoreYPosition);

    engine::RegisterEnum<ItemCountTrigger::ComparisonCondition>(kConditionNames);
    RegisterTrigger<ItemCountTrigger>("Mindrel.ItemCountTrigger")
        .Field("comparisonCondition", &ItemCountTrigger::comparisonCondition)
        .Field("itemCount", &ItemCountTrigger::itemCount);
    // This enum is nested in its own trigger and is a different type from ItemCountTrigger's, so
    // it needs its own registration although the names are the same.
    engine::RegisterEnum<CheckVariableTrigger::CheckCondition>(kConditionNames);
    RegisterTrigger<CheckVariableTrigger>("Mindrel.CheckVariableTrigger")
        .Field("varIndex", &CheckVariableTrigger::varIndex)
        .Field("checkCondition", &CheckVariableTrigger::checkCondition)
        .Field("numValue", &CheckVariableTrigger::numValue)
        .Field("boolValue", &CheckVariableTrigger::boolValue);
    RegisterTrigger<CurrentStateTrigger>("Mindrel.CurrentStateTrigger")
        .Field("checkState", &CurrentStateTrigger::checkState);
    RegisterTrigger<InSameLayerTrigger>("Mindrel.InSameLayerTrigger");

    RegisterTrigger<KeyDownTrigger>("Mindrel.KeyDownTrigger").Field("keycode", &KeyDownTrigger::keycode);
    RegisterTrigger<KeyUpTrigger>("Mindrel.KeyUpTrigger").Field("keycode", &KeyUpTrigger::keycode);
    RegisterTrigger<GroupTrigger>("Mindrel.GroupTrigger");
    RegisterTrigger<TriggerSkeleton>("Mindrel.TriggerSkeleton");
}

void RegisterFurtherTriggers() {
    RegisterTrigger<AudioTrigger>("Mindrel.AudioTrigger")
        .Field("audioCachePoint", &AudioTrigger::audioCachePoint)
        .Field("volumeTriggerLevel", &AudioTrigger::volumeTriggerLevel)
        .Field("setAudioTransformAsSeekTarget", &AudioTrigger::setAudioTransformAsSeekTarget)
        .Field("seekState", &AudioTrigger::seekState);
    // The measured box and the camera are not registered, since the trigger works them out again
    // at run time.
    RegisterTrigger<InPlayerViewTrigger>("Mindrel.InPlayerViewTrigger")
        .Field("updateViewBounds", &InPlayerViewTrigger::updateViewBounds);
    RegisterTrigger<IsObstructedFromPlayers>("Mindrel.IsObstructedFromPlayers")
        .Field("maximumCheckDistance", &IsObstructedFromPlayers::maximumCheckDistance);
    RegisterTrigger<GoToRandomStateTrigger>("Mindrel.GoToRandomStateTrigger")
        .Field("states", &GoToRandomStateTrigger::states)
        .Field("weights", &GoToRandomStateTrigger::weights);
}

}  // namespace

// No group uses an enum or a derived trigger's base that another group registers, so a new trigger
// can join any of them as long as what it needs is registered ahead of it.
void RegisterTriggerTypes() {
    RegisterDistanceAndSightTriggers();
    RegisterOtherTriggers();
    RegisterFurtherTriggers();
}

}  // namespace Mindrel
