// A world with the advertising package on a test network and a level's flow controller with its panels.
#pragma once

#include "engine/engine.h"
#include "game/adverts/morv_ads_controller.h"
#include "game/flow/morv_menu_manager.h"
#include "support/advert_world.h"

namespace advert_testing {

// Interstitials and rewarded videos that fill again at once and run 1 s; rewarded always watched.
constexpr const char* kAlwaysFills = R"({
  "interstitial": {"fills": true, "loadDelay": 0, "duration": 1},
  "rewarded": {"fills": true, "loadDelay": 0, "duration": 1}
})";

class AdvertTest : public testing_support::AdvertWorldTest {
protected:
    // A controller that has woken and started (so the package is initialised).
    game::MorvAdsController& AddController();
    // The level's flow controller with every panel it expects; the reward panel is on, as when a run is
    // caught.
    game::MorvMenuManager& AddMenu();
};

}  // namespace advert_testing
