/*
 * Lets an object be picked up, put back or sent flying. Interact hands it to the manager;
 * RememberOrigin records where it came from, and must run before RestoreOrigin or PlaceAtOrigin
 * can use that record. Launch starts a flight that Update carries on frame by frame.
 */
#include "kit/pickable.h"

#include "engine/node.h"
#include "engine/physics/physics_scene.h"
#include "engine/registration.h"
#include "engine/scene.h"
#include "kit/interaction_manager.h"

namespace kit {

namespace {

// Below this height a falling object has left the level; it stops there rather than fall for ever.
constexpr float kLowestFall = -1000;

}  // namespace

Pickable::Pickable() {
    interactionText = "Pick up";
}

void Pickable::Interact(InteractionManager& manager) {
    manager.PickUp(*this);
}

void Pickable::Launch(glm::vec3 velocity) {
    velocity_ = velocity;
    inFlight_ = true;
}

void Pickable::RememberOrigin() {
    originParent_ = node().parent();
    originPosition_ = node().position();
    originRotation_ = node().rotation();
    originLayer_ = object().layer();
    inFlight_ = false;
}

void Pickable::RestoreOrigin() {
    node().SetParent(originParent_.get(), true);
    object().SetLayer(originLayer_);
}

void Pickable::PlaceAtOrigin() {
    node().SetPositionAndRotation(originPosition_, originRotation_);
}

void Pickable::Update() {
    if (!inFlight_) {
        return;
    }
    const float dt = time().deltaTime;
    velocity_ += engine::kGravity * dt;
    const glm::vec3 from = node().position();
    const glm::vec3 step = velocity_ * dt;
    engine::RaycastHit hit;
    // The ray covers the whole step of this frame, so a fast object stops at a surface rather than
    // skipping past it.
    if (scene().physics().Raycast(from, step, hit, glm::length(step))) {
        node().SetPosition(hit.point);
        inFlight_ = false;
        return;
    }
    node().SetPosition(from + step);
    // From -999.5 a step of -1 ends at -1000.5, and the flight is over.
    inFlight_ = from.y + step.y > kLowestFall;
}

void RegisterPickableTypes() {
    engine::Register<Pickable>("kit.Pickable").Base<Interactable>();
    engine::Register<Examinable>("kit.Examinable").Base<Pickable>();
}

}  // namespace kit
