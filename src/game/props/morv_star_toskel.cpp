/*
 * Turns a figure towards the tagged object each frame, using the reference looked up once in
 * Start; while that reference is empty, the figure keeps its rotation.
 */
#include "game/props/morv_star_toskel.h"

#include "engine/registration.h"
#include "engine/scene.h"
#include "engine/scene_object.h"

namespace game {

void MorvStarToskel::Start() {
    PlayerPosition = scene().FindWithTag("Player");
}

void MorvStarToskel::Update() {
    if (const engine::SceneObject* player = PlayerPosition.get()) {
        const glm::vec3 target = player->node().position();
        // Aiming at the figure's own height keeps it from tilting up or down.
        node().LookAt({target.x, node().position().y, target.z});
    }
}

void RegisterStarToskelTypes() {
    engine::Register<MorvStarToskel>("game.MorvStarToskel");
}

}  // namespace game
