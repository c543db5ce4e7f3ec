// A small room for the interaction tests: a floor, the player with its controllers and camera (looking
// along +Z from eye height), the touch canvas, the input manager, the interaction manager and the HUD.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/media/camera.h"
#include "engine/physics/collider.h"
#include "kit/hud.h"
#include "kit/input_manager.h"
#include "kit/interaction_manager.h"
#include "kit/look_controller.h"
#include "kit/player.h"
#include "kit/player_controller.h"
#include "support/test_world.h"
#include "touch/keys.h"
#include "touch/touch_controls.h"
#include "touch/touch_input.h"

namespace kit_testing {

inline constexpr glm::vec3 kEye{0, 1.6f, 0};

class InteractionTest : public testing_support::WorldTest {
protected:
    InteractionTest() {
        AddBox("Floor", {0, -0.5f, 0}, {40, 1, 40});
        player = &scene->Create("Player");
        player->SetTag("Player");
        player->AddComponent<kit::Player>();
        controller = &player->AddComponent<kit::PlayerController>();
        engine::SceneObject& eye = scene->Create("Camera");
        eye.SetTag("MainCamera");
        eye.AddComponent<engine::Camera>();
        eye.node().SetParent(&player->node(), false);
        eye.node().SetLocalPosition(kEye);
        camera = &eye.node();
        look = &player->AddComponent<kit::LookController>();
        look->camera = camera;
        scene->Create("TouchCanvas").AddComponent<touch::TouchControls>();
        engine::SceneObject& systems = scene->Create("Systems");
        input = &systems.AddComponent<kit::InputManager>();
        manager = &systems.AddComponent<kit::InteractionManager>();
        manager->playerCamera = camera;
        hud = &systems.AddComponent<kit::Hud>();
        Frames(1);
    }

    engine::SceneObject& AddBox(const std::string& name, glm::vec3 position,
                                glm::vec3 size = glm::vec3(0.3f)) {
        engine::SceneObject& box = scene->Create(name);
        box.node().SetPosition(position);
        box.AddComponent<engine::BoxCollider>().size = size;
        return box;
    }
    // A box straight ahead of the eye at `distance`, with the component T on it.
    template <class T>
    T& AddAhead(const std::string& name, float distance) {
        return AddBox(name, kEye + glm::vec3(0, 0, distance)).AddComponent<T>();
    }

    // Presses a desktop key for one frame and lets it go in the next.
    void Tap(int key) {
        touch::SetKey(world, key, true);
        Frames(1);
        touch::SetKey(world, key, false);
        Frames(1);
    }
    static int Key(char letter) { return touch::keys::Letter(letter); }

    engine::SceneObject* player = nullptr;
    engine::Node* camera = nullptr;
    kit::PlayerController* controller = nullptr;
    kit::LookController* look = nullptr;
    kit::InputManager* input = nullptr;
    kit::InteractionManager* manager = nullptr;
    kit::Hud* hud = nullptr;
};

}  // namespace kit_testing
