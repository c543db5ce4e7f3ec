#include "agent/triggers/health_triggers.h"

#include "agent/mindrels.h"

namespace Mindrel {

bool HighHealthTrigger::IsThresholdCrossed(Mindrels& fsm) {
    return fsm.health > healthThreshold;
}

bool LowHealthTrigger::IsThresholdCrossed(Mindrels& fsm) {
    return fsm.health <= healthThreshold;
}

bool IsAliveTrigger::Evaluate(Mindrels& fsm) {
    return fsm.health > 0;
}

}  // namespace Mindrel
