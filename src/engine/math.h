// Vector and rotation helpers shared by every module: degrees for angles, +Y up, +Z forward, +X right.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

inline constexpr glm::vec3 kForward{0, 0, 1};
inline constexpr glm::vec3 kRight{1, 0, 0};
inline constexpr glm::vec3 kUp{0, 1, 0};

// Rotation from Euler angles in degrees, applied about Z, then X, then Y.
glm::quat EulerToQuat(glm::vec3 degrees);
glm::vec3 QuatToEuler(glm::quat rotation);

// Rotation whose forward axis points along `forward` (need not be normalised) with `up` as near as possible.
glm::quat LookRotation(glm::vec3 forward, glm::vec3 up = kUp);

// Unsigned angle in degrees between two vectors; 0 when either is zero.
float AngleDegrees(glm::vec3 a, glm::vec3 b);

// `rotation`, whose forward vector is `forward`, turned about the vertical toward the heading of `direction`
// across the floor by at most `maxDegrees`.
glm::quat TurnAboutVerticalToward(glm::quat rotation, glm::vec3 forward, glm::vec3 direction,
                                  float maxDegrees);

// Unit vector, or zero for a vector too short to normalise.
glm::vec3 SafeNormalize(glm::vec3 v);

// t in 0..1 such that value = lerp(a, b, t); 0 when a equals b.
float InverseLerp(float a, float b, float value);

// Hermite interpolation from `from` to `to` with t clamped to 0..1.
float SmoothStep(float from, float to, float t);

inline float SquaredLength(glm::vec3 v) {
    return glm::dot(v, v);
}
inline float SquaredDistance(glm::vec3 a, glm::vec3 b) {
    return SquaredLength(a - b);
}

}  // namespace engine
