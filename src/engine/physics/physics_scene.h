// The collision world of one scene: colliders kept in step with their nodes, queries and trigger volumes.
#pragma once

#include <limits>
#include <memory>

#include <glm/glm.hpp>

#include "engine/physics/collider.h"

namespace engine {

class Node;
class Scene;

struct RaycastHit {
    glm::vec3 point{0};
    glm::vec3 normal{0};
    float distance = 0;
    Collider* collider = nullptr;
    Node* node = nullptr;  // the node of the collider's object
};

inline constexpr glm::vec3 kGravity{0, -9.81f, 0};

class PhysicsScene {
public:
    explicit PhysicsScene(Scene& scene);
    ~PhysicsScene();
    PhysicsScene(const PhysicsScene&) = delete;
    PhysicsScene& operator=(const PhysicsScene&) = delete;

    // Queries hit solid colliders on the layers of `layerMask`, never trigger volumes; the nearest hit wins.
    // They see nodes where they are now, even if moved since the last step. A collider that a query starts
    // inside is not hit by it. A zero direction, or a distance that is not positive, hits nothing.
    bool Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit,
                 float maxDistance = std::numeric_limits<float>::infinity(),
                 int layerMask = kDefaultRaycastLayers);
    bool Linecast(glm::vec3 start, glm::vec3 end, RaycastHit& hit, int layerMask = kDefaultRaycastLayers);
    // Sweeps a capsule with cap centres point1 and point2 along `direction` for `maxDistance`. A collider the
    // capsule overlaps or touches where it starts is not in its way.
    bool CapsuleCast(glm::vec3 point1, glm::vec3 point2, float radius, glm::vec3 direction, float maxDistance,
                     int layerMask = kDefaultRaycastLayers);
    // The same sweep with the first contact: `distance` is how far the capsule moves until it touches (to
    // within a millimetre), `point` where it touches, `normal` the surface's facing the capsule there.
    bool CapsuleCast(glm::vec3 point1, glm::vec3 point2, float radius, glm::vec3 direction, RaycastHit& hit,
                     float maxDistance, int layerMask = kDefaultRaycastLayers);

    // The frame's physics step: collider placements synced, trigger enters and exits delivered.
    //
    // A trigger volume overlapping another enabled collider (solid or trigger, any layer, not of the same
    // object) makes a pair. Each step delivers every exit of a pair that ended, then every enter of a pair
    // that began, both in the order the colliders were enabled, to the enabled components of both objects:
    // each receives the other object's collider. So a node moved from one volume into another in one frame
    // leaves the first, then enters the second. A collider that is disabled, deactivated or destroyed drops
    // its pairs without an exit; enabled again inside a volume, it enters anew.
    void Step();

private:
    friend class Collider;
    void Add(Collider& collider);
    void Remove(Collider& collider);

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
