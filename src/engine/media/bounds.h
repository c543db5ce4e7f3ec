// An axis-aligned box, for what a renderer or a model fills.
#pragma once

#include <glm/glm.hpp>

namespace engine {

// Centre and half-sizes.
struct Bounds {
    glm::vec3 center{0};
    glm::vec3 extents{0};

    glm::vec3 min() const { return center - extents; }
    glm::vec3 max() const { return center + extents; }
    glm::vec3 size() const { return extents * 2.0f; }
    // Grows the box to hold the point or the other box.
    void Encapsulate(glm::vec3 point);
    void Encapsulate(const Bounds& other);
    bool Contains(glm::vec3 point) const;
    // The box that holds this one as the matrix moves it.
    Bounds Transformed(const glm::mat4& matrix) const;
};

}  // namespace engine
