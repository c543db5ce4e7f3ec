/*
 * Compares the brain's health, read afresh at each evaluation, with a per-trigger threshold or
 * with zero.
 */
#include "agent/triggers/health_triggers.h"

#include "agent/mindrels.h"
#include "engine/registration.h"

namespace Mindrel {

bool HighHealthTrigger::IsThresholdCrossed(Mindrels& fsm) {
    return fsm.health > healthThreshold;
}

bool LowHealthTrigger::IsThresholdCrossed(Mindrels& fsm) {
    // The exact complement of HighHealthTrigger: at health 50 and threshold 50 this one holds and
    // the other does not.
    return fsm.health <= healthThreshold;
}

bool IsAliveTrigger::Evaluate(Mindrels& fsm) {
    return fsm.health > 0;
}

void RegisterHealthTriggerTypes() {
    engine::Register<HealthTrigger>("Mindrel.HealthTrigger")
        .Base<BaseTrigger>()
        .Field("healthThreshold", &HealthTrigger::healthThreshold, "the health compared with");
    engine::Register<HighHealthTrigger>("Mindrel.HighHealthTrigger").Base<HealthTrigger>();
    engine::Register<LowHealthTrigger>("Mindrel.LowHealthTrigger").Base<HealthTrigger>();
    // Based directly on BaseTrigger, as its limit is fixed and it needs no healthThreshold.
    engine::Register<IsAliveTrigger>("Mindrel.IsAliveTrigger").Base<BaseTrigger>();
}

}  // namespace Mindrel
