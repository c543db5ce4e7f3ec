// The world-space triangles of a scene's navigation-static colliders: what the navigation mesh is baked from.
#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace engine {

class Collider;
class Scene;

struct NavGeometry {
    std::vector<float> vertices;  // x, y, z per vertex
    std::vector<int> triangles;   // three vertex indices each, wound so that the front faces outward

    int vertexCount() const { return static_cast<int>(vertices.size() / 3); }
    int triangleCount() const { return static_cast<int>(triangles.size() / 3); }
};

// Adds the solid colliders (trigger volumes are not floors or walls) of the scene's active
// navigation-static objects.
void GatherNavGeometry(const Scene& scene, NavGeometry& out);

// Adds one collider's surface: a box exactly, a sphere or capsule as a coarse polyhedron.
void AddColliderSurface(const Collider& collider, NavGeometry& out);

}  // namespace engine
