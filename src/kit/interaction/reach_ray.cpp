/*
 * Looks along the camera's view and keeps the usable interactable it meets, replacing the last
 * result even when nothing is found.
 */
#include "kit/interaction/reach_ray.h"

#include "engine/node.h"
#include "engine/physics/physics_scene.h"
#include "engine/scene_object.h"
#include "kit/interactable.h"

namespace kit {

void ReachRay::Cast(engine::PhysicsScene& physics, const engine::Node& camera, float reach) {
    engine::RaycastHit hit;
    Interactable* found = nullptr;
    if (reach > 0 && physics.Raycast(camera.position(), camera.forward(), hit, reach)) {
        // A hit on a child node counts for the interactable above it.
        Interactable* target = hit.node->object().GetComponentInParent<Interactable>();
        found = target && target->isActiveAndEnabled() ? target : nullptr;
    }
    target_ = found;
}

}  // namespace kit
