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
    bool Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit,
                 float maxDistance = std::numeric_limits<float>::infinity(),
                 int layerMask = kDefaultRaycastLayers);
    bool Linecast(glm::vec3 start, glm::vec3 end, RaycastHit& hit, int layerMask = kDefaultRaycastLayers);
    // Sweeps a capsule with cap centres point1 and point2 along `direction` for `maxDistance`.
    bool CapsuleCast(glm::vec3 point1, glm::vec3 point2, float radius, glm::vec3 direction, float maxDistance,
                     int layerMask = kDefaultRaycastLayers);

    // The frame's physics step: collider placements synced, trigger enters and exits delivered.
    void Step();

private:
    friend class Collider;
    void Add(Collider& collider);
    void Remove(Collider& collider);

    struct Impl;
    Scene* scene_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
