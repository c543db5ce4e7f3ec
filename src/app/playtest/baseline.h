// "Did my change make the level harder": the change in win rate between a report and an earlier one, with
// its 95 % interval.
#pragma once

#include <cstdint>

namespace app::playtest {

// Runs finished out of the runs played to an outcome of the game's own (crashed and timed-out runs left out).
struct WinRate {
    uint64_t wins = 0;
    uint64_t played = 0;

    double rate() const { return played ? static_cast<double>(wins) / static_cast<double>(played) : 0; }
};

// Now's rate minus the earlier one's, with the low and high ends of its 95 % interval.
struct RateChange {
    double difference = 0;
    double low = 0;
    double high = 0;
};

// Newcombe's hybrid score interval for a difference of two independent proportions (his method 10), made of
// each proportion's Wilson score interval: sound for small samples and for rates near 0 or 1, where the plain
// normal interval is not.
RateChange WinRateChange(WinRate now, WinRate before);

// The named method, for the report to say how its interval was made.
extern const char* const kIntervalMethod;

}  // namespace app::playtest
