/*
 * Grows, tests and moves a box stored as centre and half-sizes, going through its low and high
 * corners where that is simpler. A default box is a point at the origin, and growing it keeps that
 * point inside.
 */
#include "engine/media/bounds.h"

#include <cmath>

namespace engine {

void Bounds::Encapsulate(glm::vec3 point) {
    const glm::vec3 low = glm::min(min(), point);
    const glm::vec3 high = glm::max(max(), point);
    center = (low + high) * 0.5f;
    extents = (high - low) * 0.5f;
}

void Bounds::Encapsulate(const Bounds& other) {
    Encapsulate(other.min());
    Encapsulate(other.max());
}

bool Bounds::Contains(glm::vec3 point) const {
    return glm::all(glm::lessThanEqual(min(), point)) && glm::all(glm::lessThanEqual(point, max()));
}

Bounds Bounds::Transformed(const glm::mat4& matrix) const {
    Bounds moved;
    moved.center = glm::vec3(matrix * glm::vec4(center, 1));
    // Each new half-size is what the three turned and scaled half-sizes reach along that axis.
    for (int axis = 0; axis < 3; ++axis) {
        // Absolute values stop opposite signs cancelling: a unit cube's half-size 0.5 turned 45
        // degrees about z reaches 0.354 + 0.354 = 0.707 along x.
        moved.extents[axis] = std::abs(matrix[0][axis]) * extents.x + std::abs(matrix[1][axis]) * extents.y +
                              std::abs(matrix[2][axis]) * extents.z;
    }
    return moved;
}

}  // namespace engine
