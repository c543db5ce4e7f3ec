// Measures on the floor plan (x and z), where the player and the enemies walk.
#pragma once

#include <cmath>

#include <glm/glm.hpp>

namespace app {

inline glm::vec2 Flat(glm::vec3 v) {
    return {v.x, v.z};
}

inline float FlatDistance(glm::vec3 a, glm::vec3 b) {
    return glm::length(Flat(a) - Flat(b));
}

// Degrees to turn right to face `direction` from `forward`, both flat.
inline float TurnTowards(glm::vec2 forward, glm::vec2 direction) {
    const float cross = forward.y * direction.x - forward.x * direction.y;
    return glm::degrees(std::atan2(cross, glm::dot(forward, direction)));
}

}  // namespace app
