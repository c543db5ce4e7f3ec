/*
 * Enters a collider into its scene's physics when enabled and takes it out when disabled, and
 * registers the collider types with their fields.
 */
#include "engine/physics/collider.h"

#include "engine/physics/physics_scene.h"
#include "engine/registration.h"
#include "engine/scene.h"

namespace engine {

void Collider::OnEnable() {
    scene().physics().Add(*this);
}
void Collider::OnDisable() {
    scene().physics().Remove(*this);
}

void RegisterColliderTypes() {
    Register<Collider>("Collider")
        .Field("center", &Collider::center)
        .Field("isTrigger", &Collider::isTrigger);
    // The settings live in Collider itself, so each shape adds only those it uses to the shared
    // center and isTrigger.
    Register<BoxCollider>("BoxCollider").Base<Collider>().Field("size", &Collider::size);
    Register<SphereCollider>("SphereCollider").Base<Collider>().Field("radius", &Collider::radius);
    Register<CapsuleCollider>("CapsuleCollider")
        .Base<Collider>()
        .Field("radius", &Collider::radius)
        .Field("height", &Collider::height)
        .Field("direction", &Collider::direction);
}

}  // namespace engine
