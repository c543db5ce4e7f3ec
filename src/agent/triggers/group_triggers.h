// Triggers whose own condition always holds, so that only their sub-triggers decide: a container that
// groups alternatives, and the template new trigger classes start from. Inverted, they never fire.
#pragma once

#include <string>

#include "agent/base_trigger.h"

namespace Mindrel {

class GroupTrigger : public BaseTrigger {
public:
    std::string DefaultDisplayName() const override { return "Group"; }
    bool Evaluate(Mindrels&) override { return true; }
};

class TriggerSkeleton : public BaseTrigger {
public:
    std::string DefaultDisplayName() const override { return "Skeleton"; }
    bool Evaluate(Mindrels&) override { return true; }
};

void RegisterGroupTriggerTypes();

}  // namespace Mindrel
