#include "engine/physics/collider.h"

#include "engine/physics/physics_scene.h"
#include "engine/scene.h"

namespace engine {

void Collider::OnEnable() {
    scene().physics().Add(*this);
}
void Collider::OnDisable() {
    scene().physics().Remove(*this);
}

}  // namespace engine
