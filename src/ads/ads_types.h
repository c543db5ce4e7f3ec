// Registration of the ads module's types with the type registry, and its class-wide values.
#pragma once

namespace ads {

// Registers every type of the module; safe to call more than once.
void RegisterAdsTypes();
// Puts the module's class-wide values back to their initial values (tests call it; the game never does).
void ResetAdsStatics();

}  // namespace ads
