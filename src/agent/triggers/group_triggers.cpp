/*
 * Registers both triggers without fields of their own, since their constant conditions need no
 * settings.
 */
#include "agent/triggers/group_triggers.h"

#include "engine/registration.h"

namespace Mindrel {

void RegisterGroupTriggerTypes() {
    engine::Register<GroupTrigger>("Mindrel.GroupTrigger").Base<BaseTrigger>();
    engine::Register<TriggerSkeleton>("Mindrel.TriggerSkeleton").Base<BaseTrigger>();
}

}  // namespace Mindrel
