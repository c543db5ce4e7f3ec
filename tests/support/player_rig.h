// A world test with the player's side of a level, built the way the shipped level builds it: a floor, the
// player with its capsule, controllers and main camera at eye height, the input and interaction managers,
// and the touch canvas. The kit's and the game's fixtures add what their tests are about (buttons,
// bindings, the HUD, the game's managers).
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "support/test_world.h"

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

class PlayerRigTest : public WorldTest {
protected:
    PlayerRigTest();

    engine::Node& body() const;
    // A box collider of `size` centred on `centre`.
    engine::SceneObject& AddBox(const std::string& name, glm::vec3 centre, glm::vec3 size);
    // An on-screen button of the canvas: the object itself, with its touch button, sprite and image on a
    // child.
    engine::SceneObject& AddButton(const std::string& name);
    // Presses an on-screen button, or a desktop key, for one frame and lets it go in the next.
    void Tap(const char* button);
    void Tap(int key);
    static int Key(char letter);

    kit::Player* player = nullptr;
    kit::PlayerController* controller = nullptr;
    kit::LookController* look = nullptr;
    engine::Node* camera = nullptr;
    kit::InputManager* input = nullptr;
    kit::InteractionManager* interaction = nullptr;
    engine::SceneObject* canvas = nullptr;
};

}  // namespace testing_support
