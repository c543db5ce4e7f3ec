/*
 * Moves one pickable at a time between the scene and a place in front of the camera. Take stores
 * the object's origin and hangs it on the camera, LetGo undoes that, and PutDown builds on LetGo
 * and remembers the object so that a later Throw can still launch it.
 */
#include "kit/interaction/hand.h"

#include "engine/node.h"
#include "engine/scene_object.h"

namespace kit {

namespace {

// Held objects leave the interaction ray and the player's sweeps alone while in the hand.
constexpr int kIgnoreRaycastLayer = 2;

}  // namespace

HeldKind Hand::kind() const {
    const Pickable* held = held_.get();
    return held ? held->kind() : HeldKind::None;
}

bool Hand::Take(Pickable& pickable, engine::Node& camera, float distance) {
    if (held_ || !pickable.object().activeInHierarchy()) {
        return false;
    }
    engine::Node& node = pickable.node();
    // The origin must be stored before the layer and parent change, or LetGo would restore the
    // hand's values.
    pickable.RememberOrigin();
    pickable.object().SetLayer(kIgnoreRaycastLayer);
    node.SetParent(&camera, true);
    node.SetLocalPosition({0, 0, distance});
    held_ = &pickable;
    return true;
}

Pickable* Hand::LetGo() {
    Pickable* held = held_.get();
    if (held) {
        held->RestoreOrigin();
        held_ = nullptr;
    }
    return held;
}

void Hand::PutDown(bool returnToOrigin) {
    Pickable* held = LetGo();
    if (!held) {
        return;
    }
    if (returnToOrigin) {
        held->PlaceAtOrigin();
    } else {
        held->Launch(glm::vec3(0));
    }
    released_ = held;
}

void Hand::Throw(glm::vec3 velocity) {
    Pickable* tossed = released_.get();
    // An object that has landed, was put back at its origin or was destroyed is not thrown.
    if (tossed && tossed->inFlight()) {
        tossed->Launch(velocity);
    }
}

bool Hand::SetExamining(bool examining, float distance) {
    if (examining == examining_) {
        return false;
    }
    examining_ = examining;
    if (Pickable* held = held_.get()) {
        held->node().SetLocalPosition({0, 0, distance});
    }
    return true;
}

void Hand::TurnExamined(glm::vec2 turn, const engine::Node& camera) {
    if (Pickable* held = held_.get()) {
        // World axes taken from the camera keep the turn as the player sees it, however the object
        // already lies.
        held->node().Rotate(camera.up(), turn.x, engine::Space::World);
        held->node().Rotate(camera.right(), -turn.y, engine::Space::World);
    }
}

}  // namespace kit
