#include "engine/random.h"

#include <algorithm>
#include <cmath>

#include "engine/state_hash.h"

namespace engine {

void Random::AddToStateHash(StateHash& hash) const {
    // The next draws of a copy tell the generator's position apart without reading its 624 words.
    std::mt19937 probe = generator_;
    for (int i = 0; i < 4; ++i) {
        hash.Add(probe());
    }
    hash.Add(queued_.size());
    for (float value : queued_) {
        hash.Add(value);
    }
}

void Random::Seed(uint32_t seed) {
    generator_.seed(seed);
    queued_.clear();
}

float Random::Value() {
    if (!queued_.empty()) {
        const float value = queued_.front();
        queued_.pop_front();
        return value;
    }
    // 24 random bits over 2^24 - 1 reaches both 0 and 1 exactly, the same on every platform.
    constexpr uint32_t kMax = (1u << 24) - 1;
    return static_cast<float>(generator_() >> 8) / static_cast<float>(kMax);
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) {
        return min;
    }
    const int span = maxExclusive - min;
    const int offset = static_cast<int>(std::floor(Value() * static_cast<float>(span)));
    return min + std::clamp(offset, 0, span - 1);
}

float Random::Range(float min, float max) {
    return min + Value() * (max - min);
}

}  // namespace engine
