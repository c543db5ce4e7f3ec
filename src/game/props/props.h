// Small props of the level: a prop that bursts into particles when broken, a figure that keeps facing the
// player, a reset of the lock prompts, and a pressable button that carries the player to a fixed place.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/media/renderer.h"
#include "engine/prefab.h"
#include "engine/ref.h"

namespace engine {
class AudioSource;
class Node;
class Scene;
class SceneObject;
}  // namespace engine

namespace kit {
class ActivatableInteractable;
}

namespace game {

// Builds a copy of `effect` at `position` with its forward axis along `normal`, its particles drawn in
// `material`, and removes the copy 3 s of game time later. An effect that does not load builds nothing.
void BurstEffect(engine::Scene& scene, const engine::Prefab& effect, glm::vec3 position, glm::vec3 normal,
                 const engine::Material& material);

// A destructible prop: breaking it bursts DestroyFX in the prop's own material where the prop stood at
// start, and removes the prop.
class MorvDestroyEffects : public engine::Component {
public:
    engine::Prefab DestroyFX;

    // Without an effect template the prop stays as it is.
    void SpawnParticles();

    void Start() override;

private:
    engine::Material matfx;     // the prop's own mesh material, taken at start
    glm::vec3 position{0};      // taken at start
    glm::vec3 normal{0, 0, 1};  // the prop's forward direction, taken at start
};

// A figure that keeps turning about its vertical axis to face the player.
class MorvStarToskel : public engine::Component {
public:
    void Start() override;
    void Update() override;

private:
    engine::Ref<engine::SceneObject> PlayerPosition;  // the object tagged "Player", found at start
};

// Clears the interaction prompts of a set of lock interactables.
class MorvResetInteractinText : public engine::Component {
public:
    std::vector<engine::Ref<kit::ActivatableInteractable>> Locks;

    // Clears the prompts 1 s of game time later.
    void ResetInteractionString();
    // Clears them now.
    void Reset();
};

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

void RegisterPropTypes();

}  // namespace game
