// Shared helpers for the physics tests: a fresh world whose scene gets boxes, spheres and capsules in one
// line.
#pragma once

#include <string>

#include "engine/engine.h"
#include "support/test_world.h"

namespace physics_test {

class PhysicsTest : public testing_support::WorldTest {
protected:
    engine::PhysicsScene& physics() { return scene->physics(); }

    template <class T>
    T& Add(const std::string& name, glm::vec3 position) {
        engine::SceneObject& object = scene->Create(name);
        object.node().SetPosition(position);
        return object.AddComponent<T>();
    }
    engine::BoxCollider& Box(const std::string& name, glm::vec3 position, glm::vec3 size) {
        auto& box = Add<engine::BoxCollider>(name, position);
        box.size = size;
        return box;
    }
    engine::SphereCollider& Sphere(const std::string& name, glm::vec3 position, float radius) {
        auto& sphere = Add<engine::SphereCollider>(name, position);
        sphere.radius = radius;
        return sphere;
    }
    // The name of the object a ray hits, or "" for none.
    std::string RayHit(glm::vec3 origin, glm::vec3 direction, float maxDistance = 1000,
                       int layerMask = engine::kDefaultRaycastLayers) {
        engine::RaycastHit hit;
        return physics().Raycast(origin, direction, hit, maxDistance, layerMask) ? hit.node->name() : "";
    }
};

}  // namespace physics_test
