// One setup for the whole program: registers the types of every module with the type registry.
#pragma once

namespace hideout {

void RegisterAllTypes();
// Puts every module's class-wide values back to their initial values (tests; the game never does).
void ResetAllStatics();

}  // namespace hideout
