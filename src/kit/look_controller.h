// Turns the player's view from the input manager's look input: yaw on the body (this object), pitch on
// the camera node (clamped). The interaction manager freezes it during a cut-scene with SetFrozen.
#pragma once

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class Node;
}

namespace kit {

class LookController : public engine::Component {
public:
    // Scene settings.
    engine::Ref<engine::Node> camera;  // the pitching camera node, a child of the body
    float minPitch = -80.0f;           // degrees, looking down
    float maxPitch = 80.0f;            // degrees, looking up

    // Faces a world point in one step: the body's rotation (relative to its parent) becomes a pure turn
    // with the heading towards the point, the camera's rotation (relative to the body) a pure pitch
    // towards it. Both become the look targets, so later look input goes on from the new view.
    void LookAtPosition(engine::Node& body, engine::Node& camera, glm::vec3 point);

    // While frozen, look input is ignored. Called by the interaction manager around a cut-scene.
    void SetFrozen(bool frozen) { frozen_ = frozen; }
    bool frozen() const { return frozen_; }

    float yaw() const { return yaw_; }
    float pitch() const { return pitch_; }

    void Wake() override;
    void Start() override;
    void Update() override;

private:
    void Apply();

    bool frozen_ = false;
    float yaw_ = 0;
    float pitch_ = 0;
};

void RegisterLookControllerTypes();

}  // namespace kit
