// The interaction manager's ray: the interactable under the reticle within reach, found once a frame by a
// ray from the camera.
#pragma once

#include "engine/ref.h"

namespace engine {
class Node;
class PhysicsScene;
}  // namespace engine

namespace kit {

class Interactable;

class ReachRay {
public:
    // The active and enabled interactable the ray hit last; null when none.
    Interactable* target() const { return target_.get(); }
    // Casts `reach` along the camera's view; nothing is in reach with a reach of 0.
    void Cast(engine::PhysicsScene& physics, const engine::Node& camera, float reach);
    void Clear() { target_ = nullptr; }

private:
    engine::Ref<Interactable> target_;
};

}  // namespace kit
