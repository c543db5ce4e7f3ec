// Debug drawing recorded by components' DrawGizmos and drawn by the front end's debug view.
#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace engine {

class Gizmos {
public:
    enum class Shape { Line, Cube, WireCube, Sphere, WireSphere };
    struct Item {
        Shape shape;
        glm::vec3 a;  // line start or centre
        glm::vec3 b;  // line end, or size (radius in x for spheres)
        glm::vec4 color;
    };

    void SetColor(glm::vec4 color) { color_ = color; }
    void DrawLine(glm::vec3 from, glm::vec3 to) { items_.push_back({Shape::Line, from, to, color_}); }
    void DrawCube(glm::vec3 centre, glm::vec3 size) { items_.push_back({Shape::Cube, centre, size, color_}); }
    void DrawWireCube(glm::vec3 centre, glm::vec3 size) {
        items_.push_back({Shape::WireCube, centre, size, color_});
    }
    void DrawSphere(glm::vec3 centre, float radius) {
        items_.push_back({Shape::Sphere, centre, {radius, 0, 0}, color_});
    }
    void DrawWireSphere(glm::vec3 centre, float radius) {
        items_.push_back({Shape::WireSphere, centre, {radius, 0, 0}, color_});
    }

    const std::vector<Item>& items() const { return items_; }
    void Clear() { items_.clear(); }

private:
    glm::vec4 color_{1, 1, 1, 1};
    std::vector<Item> items_;
};

}  // namespace engine
