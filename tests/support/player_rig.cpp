#include "support/player_rig.h"

#include "engine/engine.h"
#include "kit/input_manager.h"
#include "kit/interaction_manager.h"
#include "kit/look_controller.h"
#include "kit/player.h"
#include "kit/player_controller.h"
#include "touch/button_sprite.h"
#include "touch/touch_button.h"
#include "touch/touch_controls.h"

namespace testing_support {

engine::Node& PlayerRig::body() const {
    return player->node();
}

PlayerRig MakePlayerRig(engine::Scene& scene) {
    PlayerRig rig;
    AddBox(scene, "Floor", {0, -0.5f, 0}, {100, 1, 100});

    engine::SceneObject& body = scene.Create("Player");
    body.SetTag("Player");
    body.AddComponent<engine::CapsuleCollider>();
    rig.player = &body.AddComponent<kit::Player>();
    rig.controller = &body.AddComponent<kit::PlayerController>();
    rig.look = &body.AddComponent<kit::LookController>();
    engine::SceneObject& camera = scene.Create("Camera", &body.node());
    camera.SetTag("MainCamera");
    camera.AddComponent<engine::Camera>();
    camera.node().SetLocalPosition(kEye);
    rig.camera = &camera.node();
    rig.look->camera = rig.camera;

    engine::SceneObject& managers = scene.Create("Managers");
    rig.input = &managers.AddComponent<kit::InputManager>();
    rig.interaction = &managers.AddComponent<kit::InteractionManager>();
    rig.interaction->playerCamera = rig.camera;

    rig.canvas = &scene.Create("Canvas");
    rig.canvas->AddComponent<touch::TouchControls>();
    return rig;
}

engine::SceneObject& AddBox(engine::Scene& scene, const std::string& name, glm::vec3 centre, glm::vec3 size) {
    engine::SceneObject& box = scene.Create(name);
    box.node().SetPosition(centre);
    box.AddComponent<engine::BoxCollider>().size = size;
    return box;
}

engine::SceneObject& AddButton(engine::Scene& scene, engine::SceneObject& canvas, const std::string& name) {
    engine::SceneObject& button = scene.Create(name + "Button", &canvas.node());
    engine::SceneObject& face = scene.Create(name + "Face", &button.node());
    face.AddComponent<engine::Image>();
    face.AddComponent<touch::ButtonSprite>();
    face.AddComponent<touch::TouchButton>().buttonName = name;
    return button;
}

}  // namespace testing_support
