// A small level for the player tests: a floor, the touch canvas with the player's buttons, the input
// manager and the player (capsule collider, controller, look controller and a camera child).
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "kit/input_manager.h"
#include "kit/look_controller.h"
#include "kit/player.h"
#include "kit/player_controller.h"
#include "support/test_world.h"
#include "touch/touch.h"

namespace kit_testing {

class PlayerTest : public testing_support::WorldTest {
protected:
    PlayerTest() {
        AddBox({0, -0.5f, 0}, {40, 1, 40});
        engine::SceneObject& canvas = scene->Create("Canvas");
        canvas.AddComponent<touch::TouchControls>();
        for (const char* name : {"Crouch", "Run", "Jump", "Mirror"}) {
            scene->Create(std::string(name) + "Button", &canvas.node())
                .AddComponent<touch::TouchButton>()
                .buttonName = name;
        }
        input = &scene->Create("Input").AddComponent<kit::InputManager>();
        input->BindTouchButton(kit::Action::MORV_MIRROR, "Mirror");
        player = &scene->Create("Player");
        player->SetTag("Player");
        auto& collider = player->AddComponent<engine::CapsuleCollider>();
        collider.radius = 0.35f;
        player->AddComponent<kit::Player>();
        controller = &player->AddComponent<kit::PlayerController>();
        look = &player->AddComponent<kit::LookController>();
        camera = &scene->Create("Camera", &player->node()).node();
        camera->SetLocalPosition({0, 1.6f, 0});
        look->camera = camera;
    }

    engine::SceneObject& AddBox(glm::vec3 centre, glm::vec3 size) {
        engine::SceneObject& box = scene->Create("Box");
        box.node().SetPosition(centre);
        box.AddComponent<engine::BoxCollider>().size = size;
        return box;
    }
    // Walks with the move stick for `seconds`.
    void Walk(glm::vec2 stick, float seconds) {
        touch::SetStick(world, touch::Stick::Move, stick);
        world.RunFor(seconds, 1.0f / 60);
        touch::SetStick(world, touch::Stick::Move, {0, 0});
    }
    void Tap(const char* button) {
        touch::Press(world, button);
        Frames(1);
        touch::Release(world, button);
        Frames(1);
    }
    glm::vec3 feet() const { return player->node().position(); }

    kit::InputManager* input = nullptr;
    engine::SceneObject* player = nullptr;
    kit::PlayerController* controller = nullptr;
    kit::LookController* look = nullptr;
    engine::Node* camera = nullptr;
};

}  // namespace kit_testing
