// The clocks a frame reads: scaled game time, unscaled real time, frame times and the frame count.
#pragma once

#include <cstdint>

namespace engine {

struct Clock {
    double gameTime = 0;  // scaled seconds since the world began; stops at time scale 0
    double realTime = 0;  // unscaled seconds since start-up
    float deltaTime = 0;  // scaled length of the current frame
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    uint64_t frameCount = 0;

    float time() const { return static_cast<float>(gameTime); }
    float realtimeSinceStartup() const { return static_cast<float>(realTime); }
};

}  // namespace engine
