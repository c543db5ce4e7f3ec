// A set of layers, one bit per layer 0–31, as physics queries take it. Scene files write it as that number
// or as a list of layer names.
#pragma once

namespace engine {

struct LayerMask {
    int bits = 0;

    // A mask is its bits: it converts both ways, so queries and tests take either.
    constexpr LayerMask(int value = 0) : bits(value) {}
    constexpr operator int() const { return bits; }
};

}  // namespace engine
