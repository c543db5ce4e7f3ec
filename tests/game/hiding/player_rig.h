// The player's side of a level for the game's tests: a floor, the touch canvas, the input manager with the
// game's five actions bound to their buttons, the interaction manager, the player with its controllers and
// camera, and an advert controller whose hide-out moments can be counted.
#pragma once

#include <string>

#include "engine/engine.h"
#include "game/adverts/morv_ads_controller.h"
#include "kit/input_manager.h"
#include "kit/interaction_manager.h"
#include "kit/look_controller.h"
#include "kit/player.h"
#include "kit/player_controller.h"
#include "touch/button_sprite.h"
#include "touch/touch_button.h"
#include "touch/touch_controls.h"

namespace game_testing {

struct PlayerRig {
    engine::SceneObject* canvas = nullptr;
    kit::InputManager* input = nullptr;
    kit::InteractionManager* interaction = nullptr;
    kit::Player* player = nullptr;
    kit::LookController* look = nullptr;
    engine::Node* camera = nullptr;
    game::MorvAdsController* ads = nullptr;

    engine::Node& body() const { return player->node(); }
};

// An on-screen button of the canvas: the object itself, with its touch button, sprite and image on a child.
inline engine::SceneObject& AddButton(engine::Scene& scene, engine::SceneObject& canvas,
                                      const std::string& name) {
    engine::SceneObject& button = scene.Create(name + "Button", &canvas.node());
    engine::SceneObject& face = scene.Create(name + "Face", &button.node());
    face.AddComponent<engine::Image>();
    face.AddComponent<touch::ButtonSprite>();
    face.AddComponent<touch::TouchButton>().buttonName = name;
    return button;
}

inline PlayerRig MakePlayerRig(engine::Scene& scene) {
    PlayerRig rig;
    engine::SceneObject& floor = scene.Create("Floor");
    floor.node().SetPosition({0, -0.5f, 0});
    floor.AddComponent<engine::BoxCollider>().size = {100, 1, 100};

    rig.canvas = &scene.Create("Canvas");
    rig.canvas->AddComponent<touch::TouchControls>();

    rig.input = &scene.Create("Input").AddComponent<kit::InputManager>();
    rig.input->BindTouchButton(kit::Action::MORV_DROP, "Drop");
    rig.input->BindTouchButton(kit::Action::MORV_TELEPORT, "Teleport");
    rig.input->BindTouchButton(kit::Action::MORV_HIDE, "Hide");
    rig.input->BindTouchButton(kit::Action::MORV_EXPOSE, "Expose");
    rig.input->BindTouchButton(kit::Action::MORV_MIRROR, "Mirror");
    rig.interaction = &scene.Create("Interaction").AddComponent<kit::InteractionManager>();

    engine::SceneObject& player = scene.Create("Player");
    player.SetTag("Player");
    engine::SceneObject& camera = scene.Create("Camera", &player.node());
    camera.SetTag("MainCamera");
    camera.node().SetLocalPosition({0, 1.6f, 0});
    camera.AddComponent<engine::Camera>();
    player.AddComponent<engine::CapsuleCollider>();
    rig.look = &player.AddComponent<kit::LookController>();
    rig.look->camera = &camera.node();
    player.AddComponent<kit::PlayerController>();
    rig.player = &player.AddComponent<kit::Player>();
    rig.camera = &camera.node();

    engine::SceneObject& ads = scene.Create("Ads");
    rig.ads = &ads.AddComponent<game::MorvAdsController>();
    rig.ads->HideOutAdsFrequency = 0;  // the moment runs its gate and counts, and shows nothing
    return rig;
}

// Hide-out moments reported since the rig's first frame (the counter starts at 1).
inline int HideOutMoments() {
    return game::MorvAdsController::AdsIncrementHideout - 1;
}

}  // namespace game_testing
