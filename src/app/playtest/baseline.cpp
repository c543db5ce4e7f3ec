/*
 * Puts a 95 % interval round the change between two win rates by combining the separate interval
 * of each rate.
 */
#include "app/playtest/baseline.h"

#include <cmath>

namespace app::playtest {

const char* const kIntervalMethod =
    "Newcombe's hybrid score interval, from each rate's Wilson score interval";

namespace {

constexpr double kZ = 1.959963984540054;  // the normal distribution's two-sided 95 % point

struct Interval {
    double low = 0;
    double high = 1;
};

// With no runs played the rate may be anything from 0 to 1.
Interval Wilson(WinRate rate) {
    if (rate.played == 0) {
        return {};
    }
    const double n = static_cast<double>(rate.played);
    const double p = rate.rate();
    // The centre is pulled from the rate towards one half, more so for few runs: 8 wins of 10 give
    // a centre near 0.72 and an interval of about 0.49 to 0.94.
    const double centre = (p + kZ * kZ / (2 * n)) / (1 + kZ * kZ / n);
    const double half = kZ / (1 + kZ * kZ / n) * std::sqrt(p * (1 - p) / n + kZ * kZ / (4 * n * n));
    return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

}  // namespace

RateChange WinRateChange(WinRate now, WinRate before) {
    const double p1 = now.rate(), p2 = before.rate();
    const Interval i1 = Wilson(now), i2 = Wilson(before);
    const double difference = p1 - p2;
    // The low end pairs the present rate's low with the earlier rate's high, and the high end the
    // opposite two.
    return {difference, difference - std::hypot(p1 - i1.low, i2.high - p2),
            difference + std::hypot(i1.high - p1, p2 - i2.low)};
}

}  // namespace app::playtest
