#include "app/run_length.h"

#include <cmath>
#include <cstdio>

namespace app {

namespace {

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

}  // namespace

std::optional<std::int64_t> RunFrames(double seconds, double dt, std::string& error) {
    // The same rounding as the runner's loop: a last frame that would end within half a frame of the end is
    // the end.
    const double frames = std::round(seconds / dt);
    if (frames < 1) {
        error = "--dt " + Number(dt) + " is longer than --seconds " + Number(seconds) +
                ": a run is whole frames; give a frame time of at most the run's length";
        return std::nullopt;
    }
    if (!(frames <= static_cast<double>(kMaxRunFrames))) {
        error = "--seconds " + Number(seconds) + " at --dt " + Number(dt) + " is " + Number(frames) +
                " frames, more than the limit of " + std::to_string(kMaxRunFrames) + " frames";
        return std::nullopt;
    }
    return static_cast<std::int64_t>(frames);
}

}  // namespace app
