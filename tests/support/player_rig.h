// The player's side of a level, built the way the shipped level builds it, for the kit's and the game's
// tests: a floor, the player with its capsule, controllers and main camera at eye height, the input and
// interaction managers, and the touch canvas. Fixtures add what their tests are about (buttons, bindings,
// the HUD, the game's managers).
#pragma once

#include <string>

#include <glm/glm.hpp>

namespace engine {
class Node;
class Scene;
class SceneObject;
}  // namespace engine

namespace kit {
class InputManager;
class InteractionManager;
class LookController;
class Player;
class PlayerController;
}  // namespace kit

namespace testing_support {

// Where the camera sits on the player's body.
inline constexpr glm::vec3 kEye{0, 1.6f, 0};

struct PlayerRig {
    kit::Player* player = nullptr;
    kit::PlayerController* controller = nullptr;
    kit::LookController* look = nullptr;
    engine::Node* camera = nullptr;
    kit::InputManager* input = nullptr;
    kit::InteractionManager* interaction = nullptr;
    engine::SceneObject* canvas = nullptr;

    engine::Node& body() const;
};

PlayerRig MakePlayerRig(engine::Scene& scene);

// A box collider of `size` centred on `centre`.
engine::SceneObject& AddBox(engine::Scene& scene, const std::string& name, glm::vec3 centre, glm::vec3 size);

// An on-screen button of the canvas: the object itself, with its touch button, sprite and image on a child.
engine::SceneObject& AddButton(engine::Scene& scene, engine::SceneObject& canvas, const std::string& name);

}  // namespace testing_support
