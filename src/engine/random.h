// Seeded random numbers for one world, reproducible run to run; tests can queue the next draws.
#pragma once

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <random>

namespace engine {

class StateHash;

class Random {
public:
    explicit Random(uint32_t seed = 1) { Seed(seed); }
    void Seed(uint32_t seed);

    // Uniform in 0..1, both ends included.
    float Value();
    // Uniform integer in min..max-1; min when the range is empty.
    int Range(int min, int maxExclusive);
    // Uniform in min..max, both ends included.
    float Range(float min, float max);

    // The next draws of Value() (and the ranges built on it) return these, in order.
    void Queue(std::initializer_list<float> values) { queued_.insert(queued_.end(), values); }

    // The generator's position and the queued draws.
    void AddToStateHash(StateHash& hash) const;

private:
    std::mt19937 generator_;
    std::deque<float> queued_;
};

}  // namespace engine
