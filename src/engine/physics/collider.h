// Box, sphere and capsule colliders: solid for queries, or trigger volumes that report enters and exits.
#pragma once

#include <glm/glm.hpp>

#include "engine/component.h"

namespace engine {

// Layer 2 is "Ignore Raycast": queries skip it unless their mask names it.
inline constexpr int kIgnoreRaycastLayer = 2;
inline constexpr int kAllLayers = -1;
inline constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);

// Whether a layer mask (one bit per layer 0–31) names `layer`.
inline bool MaskHasLayer(int layerMask, int layer) {
    return (static_cast<unsigned>(layerMask) >> layer) & 1u;
}

// A collider takes part in physics while it is enabled on an active object. Its settings are in the node's
// local space and follow the node's world position, rotation and scale; the physics scene picks up changes
// to either at its next step or query.
class Collider : public Component {
public:
    enum class Shape { Box, Sphere, Capsule };

    explicit Collider(Shape shape) : shape_(shape) {}

    Shape shape() const { return shape_; }

    // Settings (scene fields). `size` is the box's extent; `radius` the sphere's and capsule's; `height` the
    // capsule's length from end to end, caps included (a capsule shorter than its width is a sphere);
    // `direction` the capsule's axis (0 = X, 1 = Y, 2 = Z). A scaled sphere takes the largest scale for its
    // radius, a scaled capsule the larger of the two across its axis. A changed setting takes effect at the
    // next physics step; a moved node is seen by the very next query.
    glm::vec3 center{0};
    glm::vec3 size{1};
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;
    bool isTrigger = false;

    // The collider's world bounding box as of the last time the physics scene placed it (when it was
    // enabled, at a step, or before a query).
    glm::vec3 boundsMin() const { return boundsMin_; }
    glm::vec3 boundsMax() const { return boundsMax_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsScene;
    Shape shape_;
    glm::vec3 boundsMin_{0};
    glm::vec3 boundsMax_{0};
    int proxy_ = -1;  // the physics scene's handle while enabled
};

class BoxCollider : public Collider {
public:
    BoxCollider() : Collider(Shape::Box) {}
};
class SphereCollider : public Collider {
public:
    SphereCollider() : Collider(Shape::Sphere) {}
};
class CapsuleCollider : public Collider {
public:
    CapsuleCollider() : Collider(Shape::Capsule) {}
};

void RegisterColliderTypes();

}  // namespace engine
