// The change in win rate between two reports and its 95 % interval.
#include <gtest/gtest.h>

#include "app/playtest/baseline.h"

namespace {

using app::playtest::RateChange;
using app::playtest::WinRate;

// The worked examples of Newcombe (1998), "Interval estimation for the difference between independent
// proportions", table II, method 10.
TEST(BaselineTest, TheIntervalIsNewcombesHybridScoreInterval) {
    const struct {
        WinRate now, before;
        double low, high;
    } cases[] = {
        {{56, 70}, {48, 80}, 0.0524, 0.3339}, {{9, 10}, {3, 10}, 0.1705, 0.8090},
        {{10, 10}, {0, 20}, 0.6791, 1.0},     {{5, 56}, {0, 29}, -0.0381, 0.1926},
        {{0, 10}, {0, 20}, -0.1611, 0.2775},
    };
    for (const auto& c : cases) {
        const RateChange change = app::playtest::WinRateChange(c.now, c.before);
        EXPECT_NEAR(change.difference, c.now.rate() - c.before.rate(), 1e-12);
        EXPECT_NEAR(change.low, c.low, 1e-4) << c.now.wins << "/" << c.now.played;
        EXPECT_NEAR(change.high, c.high, 1e-4) << c.now.wins << "/" << c.now.played;
    }
}

}  // namespace
