// Registration of the concrete triggers (distance, sight, speed, timer, health, navigation, comparisons,
// keys, groups, hearing, view, random choice) for scene files; runs after the agent core registers.
#pragma once

namespace Mindrel {

void RegisterTriggerTypes();

}  // namespace Mindrel
