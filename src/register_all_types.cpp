/*
 * Hands registration and resetting on to the modules, engine first in both. A type added to a
 * module is registered through that module's own function; a new module needs its own call here.
 */
#include "register_all_types.h"

#include "ads/ads_types.h"
#include "agent/agent_types.h"
#include "engine/engine_types.h"
#include "flight/flight_types.h"
#include "game/game_types.h"
#include "kit/kit_types.h"
#include "touch/touch_types.h"

namespace hideout {

void RegisterAllTypes() {
    engine::RegisterEngineTypes();
    touch::RegisterTouchTypes();
    ads::RegisterAdsTypes();
    kit::RegisterKitTypes();
    Mindrel::RegisterAgentTypes();
    Mindrel::RegisterFlightTypes();
    game::RegisterGameTypes();
}

void ResetAllStatics() {
    engine::ResetEngineStatics();
    touch::ResetTouchStatics();
    ads::ResetAdsStatics();
    kit::ResetKitStatics();
    Mindrel::ResetAgentStatics();
    game::ResetGameStatics();
}

}  // namespace hideout
