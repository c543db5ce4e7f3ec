// A 64-bit digest of what a run's outcome depends on (World::StateHash). Two runs of one seed agree on it
// frame by frame; the first frame where they differ is where they went apart.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class StateHash {
public:
    // Numbers go in by their exact bits, so a change in the last bit of a float shows.
    template <class T>
    requires std::is_arithmetic_v<T>
    void Add(T value) { AddBytes(&value, sizeof value); }
    void Add(std::string_view text) {
        Add(text.size());
        AddBytes(text.data(), text.size());
    }
    void Add(glm::vec3 v) {
        Add(v.x);
        Add(v.y);
        Add(v.z);
    }
    void Add(glm::quat q) {
        Add(q.w);
        Add(glm::vec3(q.x, q.y, q.z));
    }

    uint64_t value() const { return value_; }

private:
    // FNV-1a: simple, and the same on every platform.
    void AddBytes(const void* bytes, size_t size) {
        const auto* byte = static_cast<const unsigned char*>(bytes);
        for (size_t i = 0; i < size; ++i) {
            value_ = (value_ ^ byte[i]) * 1099511628211ull;
        }
    }

    uint64_t value_ = 14695981039346656037ull;
};

}  // namespace engine
