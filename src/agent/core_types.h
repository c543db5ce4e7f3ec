// Registration of the agent core's types (brain, state and trigger bases, finder, variables, animation
// bridge) for scene files; runs before the concrete states and triggers register.
#pragma once

namespace Mindrel {

void RegisterCoreTypes();
void ResetCoreStatics();

}  // namespace Mindrel
