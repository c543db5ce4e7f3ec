/*
 * Converts between Euler angles and quaternions, builds facing rotations and does clamped
 * interpolation. Where an input is too short or a range is empty, the helpers give a fixed answer,
 * zero or the identity rotation, instead of dividing by it.
 */
#include "engine/math.h"

#include <algorithm>
#include <cmath>

#include <glm/gtx/euler_angles.hpp>

namespace engine {

glm::quat EulerToQuat(glm::vec3 degrees) {
    const glm::vec3 r = glm::radians(degrees);
    return glm::angleAxis(r.y, kUp) * glm::angleAxis(r.x, kRight) * glm::angleAxis(r.z, kForward);
}

glm::vec3 QuatToEuler(glm::quat rotation) {
    float y = 0, x = 0, z = 0;
    // The Y, X, Z order matches EulerToQuat, so the angles rebuild the same rotation; wrap moves
    // negative ones up, -90 becoming 270.
    glm::extractEulerAngleYXZ(glm::mat4_cast(rotation), y, x, z);
    auto wrap = [](float radians) {
        float deg = glm::degrees(radians);
        return deg < 0 ? deg + 360.0f : deg;
    };
    return {wrap(x), wrap(y), wrap(z)};
}

glm::quat LookRotation(glm::vec3 forward, glm::vec3 up) {
    glm::vec3 z = SafeNormalize(forward);
    if (z == glm::vec3(0)) {
        return glm::quat(1, 0, 0, 0);
    }
    glm::vec3 x = glm::cross(up, z);
    // An up along the forward axis leaves no side direction. Facing straight up, z.y is 1, so
    // kForward stands in, because kUp would be parallel again.
    if (SquaredLength(x) < 1e-12f) {
        x = glm::cross(std::abs(z.y) < 0.9f ? kUp : kForward, z);
    }
    x = glm::normalize(x);
    const glm::vec3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

float AngleDegrees(glm::vec3 a, glm::vec3 b) {
    const float denominator = std::sqrt(SquaredLength(a) * SquaredLength(b));
    if (denominator < 1e-15f) {
        return 0;
    }
    // Rounding can push the ratio just past 1, where acos gives NaN.
    const float cosine = std::clamp(glm::dot(a, b) / denominator, -1.0f, 1.0f);
    return glm::degrees(std::acos(cosine));
}

glm::vec3 SafeNormalize(glm::vec3 v) {
    const float length = glm::length(v);
    return length > 1e-5f ? v / length : glm::vec3(0);
}

float InverseLerp(float a, float b, float value) {
    if (a == b) {
        return 0;
    }
    return std::clamp((value - a) / (b - a), 0.0f, 1.0f);
}

float SmoothStep(float from, float to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

glm::quat TurnAboutVerticalToward(glm::quat rotation, glm::vec3 forward, glm::vec3 direction,
                                  float maxDegrees) {
    const float wanted =
        glm::degrees(std::atan2(direction.x, direction.z) - std::atan2(forward.x, forward.z));
    // Takes the shorter way round: 350 wanted becomes -10, and a limit of 5 makes it -5.
    const float turn = std::clamp(std::remainder(wanted, 360.0f), -maxDegrees, maxDegrees);
    return glm::angleAxis(glm::radians(turn), kUp) * rotation;
}

}  // namespace engine
