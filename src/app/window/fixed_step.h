// The window's game clock: wall-clock frame times in, whole fixed steps out, so that the game advances in
// 1/60 s steps whatever the display's rate and tells the same story as a headless run.
#pragma once

namespace app {

class FixedStep {
public:
    static constexpr float kStep = 1.0f / 60;
    // A frame longer than this (a stall, a breakpoint, a dragged window) is cut short: the game slows down
    // for it rather than running a burst of catch-up steps.
    static constexpr int kMaxStepsPerFrame = 5;

    // Adds a frame's wall-clock time and returns how many steps of kStep to run now (0 to kMaxStepsPerFrame).
    int Advance(double frameSeconds);
    // How far the display is between the last two steps, in [0, 1): what drawing interpolates with.
    float alpha() const { return static_cast<float>(carried_ * 60); }

private:
    double carried_ = 0;  // wall time not yet stepped, below one step
};

}  // namespace app
