// A pressable button that carries the player to a fixed place.
#pragma once

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/routine.h"

namespace engine {
class AudioSource;
class Node;
}  // namespace engine

namespace game {

// A button that sinks in along its own up axis, plays its sound, springs back pressTime later and carries
// the player to destinationTransform 0.1 s after the press.
class DemoGenericButton : public engine::Component {
public:
    engine::Ref<engine::Node> destinationTransform;
    float pressTime = 0.2f;        // seconds the button stays pressed in
    float actionDistance = 0.07f;  // world units it moves when pressed

    void PressButton();
    // Waits 0.1 s of game time, then puts the player at destinationTransform; the view is not turned.
    engine::Routine Teleporte();

    bool isPressed() const { return pressCounter > 0; }

    void Wake() override;
    void Update() override;

private:
    float pressCounter = 0;  // seconds until the button springs back
    engine::Ref<engine::AudioSource> buttonSpeaker;
    glm::vec3 upPosition{0};
    glm::vec3 downPosition{0};
};

void RegisterGenericButtonTypes();

}  // namespace game
