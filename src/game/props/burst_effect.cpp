/*
 * Spawns a particle effect, turns it to face along a surface normal, hands its renderer the
 * caller's material and schedules its removal.
 */
#include "game/props/burst_effect.h"

#include "engine/math.h"
#include "engine/media/particle_system.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/world.h"

namespace game {

namespace {
constexpr float kEffectLifetime = 3;
}  // namespace

void BurstEffect(engine::Scene& scene, const engine::Prefab& effect, glm::vec3 position, glm::vec3 normal,
                 const engine::Material& material) {
    // The copy starts with the identity rotation (glm takes w first) and gets its real one just
    // below.
    engine::SceneObject* copy = scene.Instantiate(effect, position, glm::quat(1, 0, 0, 0));
    if (!copy) {
        return;  // the scene reported why the effect did not load
    }
    copy->node().SetRotation(engine::LookRotation(normal));
    if (auto* particles = copy->GetComponentInChildren<engine::ParticleSystemRenderer>(true)) {
        particles->material = material;
    } else {
        scene.world().log().Error("Effect \"" + effect.path +
                                  "\" has no particle renderer to draw in the material");
    }
    // Reached with or without a particle renderer, so a copy that could not take the material is
    // removed as well.
    scene.Destroy(*copy, kEffectLifetime);
}

}  // namespace game
