#include "app/window/fixed_step.h"

#include <algorithm>
#include <cmath>

namespace app {

int FixedStep::Advance(double frameSeconds) {
    if (!std::isfinite(frameSeconds) || frameSeconds < 0) {
        frameSeconds = 0;
    }
    carried_ = std::min(carried_ + frameSeconds, static_cast<double>(kStep) * (kMaxStepsPerFrame + 1));
    const int steps = std::min(static_cast<int>(carried_ / kStep), kMaxStepsPerFrame);
    carried_ -= steps * static_cast<double>(kStep);
    if (carried_ >= kStep) {
        carried_ = std::fmod(carried_, static_cast<double>(kStep));
    }
    return steps;
}

}  // namespace app
