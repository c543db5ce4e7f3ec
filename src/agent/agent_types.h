// Registration of the agent package's types with the type registry, one function per family of classes.
#pragma once

namespace Mindrel {

// Registers every type of the agent package; safe to call more than once.
void RegisterAgentTypes();
// Puts the package's class-wide values back to their initial values (tests call it; the game never does).
void ResetAgentStatics();

}  // namespace Mindrel
