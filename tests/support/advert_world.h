// A test world whose data folder holds the advertising package's test-network settings: the fixture of the
// package's own tests and of the game's advert tests.
#pragma once

#include <string>

#include "ads/mediation.h"
#include "support/test_world.h"

namespace testing_support {

class AdvertWorldTest : public WorldTest {
protected:
    AdvertWorldTest() { world.SetDataFolder(data.path()); }

    // The test network's settings, as data/ads.json holds them.
    void Configure(const std::string& json) { data.Write("ads.json", json); }
    // Real seconds in quarter-second frames (exact sums), whatever the time scale.
    void RealSeconds(float seconds) {
        for (float passed = 0; passed < seconds; passed += 0.25f) {
            world.Step(0.25f);
        }
    }

    TempFolder data;
    ads::Mediation& mediation = ads::Mediation::Get();
};

}  // namespace testing_support
