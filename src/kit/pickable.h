// Objects the player can pick up and hold in front of the camera: generic held objects and examinables,
// which can also be turned round close to the eye. A put-down or tossed object falls until it lands.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/ref.h"
#include "kit/interactable.h"

namespace engine {
class Node;
}

namespace kit {

enum class HeldKind { None, InventoryItem, Generic, Examinable };

class Pickable : public Interactable {
public:
    Pickable();

    virtual HeldKind kind() const { return HeldKind::Generic; }
    // Picks it up into the hand (the manager refuses while the hand is full).
    void Interact(InteractionManager& manager) override;

    // Whether it is falling or flying after a put-down or a toss.
    bool inFlight() const { return inFlight_; }
    // Starts a flight from where it is now with `velocity`; it falls under gravity until it lands.
    void Launch(glm::vec3 velocity);

    // As it is picked up: remembers its parent, placement and layer, and ends a flight in progress.
    void RememberOrigin();
    // Back under the remembered parent on the remembered layer, wherever it is now.
    void RestoreOrigin();
    // At the remembered position and rotation, for a put-down that returns it.
    void PlaceAtOrigin();

    void Update() override;

private:
    engine::Ref<engine::Node> originParent_;
    glm::vec3 originPosition_{0};
    glm::quat originRotation_{1, 0, 0, 0};
    int originLayer_ = 0;

    glm::vec3 velocity_{0};
    bool inFlight_ = false;
};

// A held object the player can examine: brought close and turned with the look input.
class Examinable : public Pickable {
public:
    HeldKind kind() const override { return HeldKind::Examinable; }
};

void RegisterPickableTypes();

}  // namespace kit
