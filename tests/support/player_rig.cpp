/*
 * Assembles the player's side of a level in code and gives tests short ways to add to it and press
 * its controls. The constructor builds the floor, player, camera, managers and canvas and keeps
 * pointers to them, which the helpers and derived fixtures then use. Input is sent to the world,
 * and frames must run before components see it.
 */
#include "support/player_rig.h"

#include "engine/engine.h"
#include "kit/input_manager.h"
#include "kit/interaction_manager.h"
#include "kit/look_controller.h"
#include "kit/player.h"
#include "kit/player_controller.h"
#include "touch/button_sprite.h"
#include "touch/keys.h"
#include "touch/touch_button.h"
#include "touch/touch_controls.h"
#include "touch/touch_input.h"

namespace testing_support {

PlayerRigTest::PlayerRigTest() {
    // A box 1 high centred at -0.5 has its top at y = 0, so a body at the origin stands on the
    // floor.
    AddBox("Floor", {0, -0.5f, 0}, {100, 1, 100});

    engine::SceneObject& body = scene->Create("Player");
    body.SetTag("Player");
    body.AddComponent<engine::CapsuleCollider>();
    player = &body.AddComponent<kit::Player>();
    controller = &body.AddComponent<kit::PlayerController>();
    look = &body.AddComponent<kit::LookController>();
    // The camera is a child of the body and kEye is a local position, so it follows the player
    // wherever the body moves.
    engine::SceneObject& eye = scene->Create("Camera", &body.node());
    eye.SetTag("MainCamera");
    eye.AddComponent<engine::Camera>();
    eye.node().SetLocalPosition(kEye);
    camera = &eye.node();
    look->camera = camera;

    engine::SceneObject& managers = scene->Create("Managers");
    input = &managers.AddComponent<kit::InputManager>();
    interaction = &managers.AddComponent<kit::InteractionManager>();
    interaction->playerCamera = camera;

    // Buttons are parented to this canvas, so it has to exist before a derived fixture's
    // constructor calls AddButton.
    canvas = &scene->Create("Canvas");
    canvas->AddComponent<touch::TouchControls>();
}

engine::Node& PlayerRigTest::body() const {
    return player->node();
}

engine::SceneObject& PlayerRigTest::AddBox(const std::string& name, glm::vec3 centre, glm::vec3 size) {
    engine::SceneObject& box = scene->Create(name);
    box.node().SetPosition(centre);
    box.AddComponent<engine::BoxCollider>().size = size;
    return box;
}

// For "Jump" this creates "JumpButton" with a child "JumpFace". The touch button on the child
// carries the plain name "Jump", which is the one Tap and bindings use.
engine::SceneObject& PlayerRigTest::AddButton(const std::string& name) {
    engine::SceneObject& button = scene->Create(name + "Button", &canvas->node());
    engine::SceneObject& face = scene->Create(name + "Face", &button.node());
    face.AddComponent<engine::Image>();
    face.AddComponent<touch::ButtonSprite>();
    face.AddComponent<touch::TouchButton>().buttonName = name;
    return button;
}

// The frame after the press lets components see the button down, and the frame after the release
// lets them see it go up. Two frames have therefore passed on return, and a one-frame answer to
// the press is already over.
void PlayerRigTest::Tap(const char* button) {
    touch::Press(world, button);
    Frames(1);
    touch::Release(world, button);
    Frames(1);
}

void PlayerRigTest::Tap(int key) {
    touch::SetKey(world, key, true);
    Frames(1);
    touch::SetKey(world, key, false);
    Frames(1);
}

int PlayerRigTest::Key(char letter) {
    return touch::keys::Letter(letter);
}

}  // namespace testing_support
