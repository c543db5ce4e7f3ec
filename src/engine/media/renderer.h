// Renderers: what an object looks like to the front end (a primitive mesh or a skinned body with a
// material), its box in the world and whether a camera sees it.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/media/sprite.h"

namespace engine {

// An axis-aligned box: centre and half-sizes.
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
};

// A surface: a name, a colour (red, green, blue, alpha in 0..1) and a texture, if any.
struct Material {
    std::string name = "Default-Material";
    glm::vec4 color{1};
    Sprite texture;

    bool operator==(const Material&) const = default;
};

enum class PrimitiveType { Cube, Sphere, Capsule, Cylinder, Plane, Quad };

// The unit primitive's box in its own space: a cube, sphere or quad of size 1, a capsule or cylinder of
// radius 0.5 and height 2, a plane of 10 by 10 in X and Z.
Bounds PrimitiveBounds(PrimitiveType type);

// Switched on and off with the component's enabled flag; the front end draws only enabled renderers.
class Renderer : public Component {
public:
    Material material;

    // The box in the world that holds the mesh as the node places it.
    Bounds bounds() const;
    // Enabled, on an active object, and inside the view volume of an enabled camera of its scene.
    bool isVisible() const;
    // The mesh's box in the node's own space.
    virtual Bounds MeshBounds() const = 0;

    // Whether a renderer on the object or below it is visible.
    static bool AnyVisible(const SceneObject& root);
};

class MeshRenderer : public Renderer {
public:
    PrimitiveType mesh = PrimitiveType::Cube;

    Bounds MeshBounds() const override { return PrimitiveBounds(mesh); }
};

// A deformable body; its box is given with the model since the pose moves the mesh.
class SkinnedMeshRenderer : public Renderer {
public:
    Bounds localBounds{{0, 1, 0}, {0.5f, 1, 0.5f}};

    Bounds MeshBounds() const override { return localBounds; }
};

void RegisterRendererTypes();

}  // namespace engine
