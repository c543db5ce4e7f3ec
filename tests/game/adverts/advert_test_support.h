// A world with the advertising package on a test network and a level's flow controller with its panels.
#pragma once

#include <string>

#include "ads/mediation.h"
#include "engine/engine.h"
#include "game/adverts/morv_ads_controller.h"
#include "game/flow/morv_menu_manager.h"
#include "support/test_world.h"

namespace advert_testing {

// Interstitials and rewarded videos that fill again at once and run 1 s; rewarded always watched.
constexpr const char* kAlwaysFills = R"({
  "interstitial": {"fills": true, "loadDelay": 0, "duration": 1},
  "rewarded": {"fills": true, "loadDelay": 0, "duration": 1}
})";

class AdvertTest : public testing_support::WorldTest {
protected:
    AdvertTest() { world.SetDataFolder(data.path()); }

    void Configure(const std::string& json) { data.Write("ads.json", json); }
    // Real seconds in quarter-second frames (exact sums), whatever the time scale.
    void RealSeconds(float seconds) {
        for (float passed = 0; passed < seconds; passed += 0.25f) {
            world.Step(0.25f);
        }
    }
    // A controller that has woken and started (so the package is initialised).
    game::MorvAdsController& AddController();
    // The level's flow controller with every panel it expects; the reward panel is on, as when a run is
    // caught.
    game::MorvMenuManager& AddMenu();

    testing_support::TempFolder data;
    ads::Mediation& mediation = ads::Mediation::Get();
};

}  // namespace advert_testing
