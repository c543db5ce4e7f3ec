/*
 * Replaces a prop with a particle burst. Start captures the material and pose that SpawnParticles
 * later hands to BurstEffect, so Start has to run before the prop is broken.
 */
#include "game/props/morv_destroy_effects.h"

#include "engine/faults.h"
#include "engine/registration.h"
#include "engine/scene_object.h"
#include "game/props/burst_effect.h"

namespace game {

void MorvDestroyEffects::Start() {
    if (const auto* mesh = object().GetComponent<engine::MeshRenderer>()) {
        matfx = mesh->material;
    } else {
        ReportFault(*this,
                    "\"" + object().name() + "\" has no MeshRenderer; its particles keep their own material");
    }
    position = node().position();
    normal = node().forward();
}

void MorvDestroyEffects::SpawnParticles() {
    if (DestroyFX.empty()) {
        return;
    }
    // The burst uses the pose from start, even if the prop has moved since. It is spawned before
    // the prop's own removal is requested.
    BurstEffect(scene(), DestroyFX, position, normal, matfx);
    scene().Destroy(object());
}

void RegisterDestroyEffectsTypes() {
    engine::Register<MorvDestroyEffects>("game.MorvDestroyEffects")
        .Field("DestroyFX", &MorvDestroyEffects::DestroyFX)
        .Operation("SpawnParticles", &MorvDestroyEffects::SpawnParticles);
}

}  // namespace game
