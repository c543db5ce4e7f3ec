// Registration of the kit module's types with the type registry, and its class-wide values.
#pragma once

namespace kit {

// Registers every type of the module; safe to call more than once.
void RegisterKitTypes();
// Puts the module's class-wide values back to their initial values (tests call it; the game never does).
void ResetKitStatics();

}  // namespace kit
