// Registration of the touch module's types with the type registry, and its class-wide values.
#pragma once

namespace touch {

// Registers every type of the module; safe to call more than once.
void RegisterTouchTypes();
// Puts the module's class-wide values back to their initial values (tests call it; the game never does).
void ResetTouchStatics();

}  // namespace touch
