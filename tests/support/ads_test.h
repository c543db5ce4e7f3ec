// A world test with the advertising package on its test network, configured by the ads.json each test
// writes into its own data folder.
#pragma once

#include <string>

#include "ads/mediation.h"
#include "support/test_world.h"

namespace testing_support {

class AdsTest : public WorldTest {
protected:
    AdsTest() { world.SetDataFolder(data.path()); }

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
