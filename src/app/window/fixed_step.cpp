#include "app/window/fixed_step.h"

#include <algorithm>
#include <cmath>

namespace app {

namespace {

// Counted in double: the float step is a hair longer than 1/60 s, and a 60 Hz display would otherwise
// come up short of a step every frame.
constexpr double kStepSeconds = 1.0 / 60;
constexpr double kTolerance = 1e-9;

}  // namespace

int FixedStep::Advance(double frameSeconds) {
    if (!std::isfinite(frameSeconds) || frameSeconds < 0) {
        frameSeconds = 0;
    }
    carried_ = std::min(carried_ + frameSeconds, kStepSeconds * (kMaxStepsPerFrame + 1));
    const int steps = std::min(static_cast<int>((carried_ + kTolerance) / kStepSeconds), kMaxStepsPerFrame);
    carried_ = std::max(0.0, carried_ - steps * kStepSeconds);
    if (carried_ + kTolerance >= kStepSeconds) {
        carried_ = 0;  // what a slow frame left beyond the last step it ran is dropped, not owed
    }
    return steps;
}

}  // namespace app
