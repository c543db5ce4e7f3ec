// Registration of the engine layer's own component types with the type registry.
#pragma once

namespace engine {

// Registers every engine type; safe to call more than once.
void RegisterEngineTypes();

void RegisterMediaTypes();
void ResetMediaStatics();

// Puts the engine's class-wide values back to their initial values (tests call it; the game never does).
void ResetEngineStatics();

}  // namespace engine
