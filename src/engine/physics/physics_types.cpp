/*
 * Registers the collider types under string names, with center and isTrigger listed once on
 * Collider and each shape naming it as base.
 */
#include "engine/engine_types.h"
#include "engine/physics/collider.h"
#include "engine/registration.h"

namespace engine {

void RegisterPhysicsTypes() {
    Register<Collider>("Collider")
        .Field("center", &Collider::center)
        .Field("isTrigger", &Collider::isTrigger);
    // The size member is reached through Collider itself; listing it here keeps it out of the
    // sphere and capsule entries.
    Register<BoxCollider>("BoxCollider").Base<Collider>().Field("size", &Collider::size);
    Register<SphereCollider>("SphereCollider").Base<Collider>().Field("radius", &Collider::radius);
    Register<CapsuleCollider>("CapsuleCollider")
        .Base<Collider>()
        .Field("radius", &Collider::radius)
        .Field("height", &Collider::height)
        .Field("direction", &Collider::direction);
}

}  // namespace engine
