// How many frames a run of the command line's length takes, and the longest run the program accepts, so
// that no --seconds or --dt leaves a run that never ends or a frame count that does not fit its type.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace app {

// Ten hours of game time at 1 ms frames: longer than any soak, short enough to end.
inline constexpr std::int64_t kMaxRunFrames = 36'000'000;

// The whole frames of `dt` seconds in a run of `seconds` (both finite and above 0); nothing, with `error`
// saying why, when the run is shorter than one frame or longer than kMaxRunFrames.
std::optional<std::int64_t> RunFrames(double seconds, double dt, std::string& error);

}  // namespace app
