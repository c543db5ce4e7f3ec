// The advertising components: ad pacing with the rewarded second chance, and the consent popup.
#pragma once

#include "game/adverts/morv_ads_controller.h"
#include "game/adverts/morv_gdpr.h"

namespace game {

void RegisterAdvertTypes();
// The pacing counters, the last-advert time and IsFirstChance back to their initial values (tests).
void ResetAdvertStatics();

}  // namespace game
