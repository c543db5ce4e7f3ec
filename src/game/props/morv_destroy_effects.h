// A prop that bursts into particles when it is broken.
#pragma once

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/media/renderer.h"
#include "engine/prefab.h"

namespace game {

// A destructible prop: breaking it bursts DestroyFX in the prop's own material where the prop stood at
// start, and removes the prop.
class MorvDestroyEffects : public engine::Component {
public:
    engine::Prefab DestroyFX;

    // Without an effect template the prop stays as it is.
    void SpawnParticles();

    void Start() override;

private:
    engine::Material matfx;     // the prop's own mesh material, taken at start
    glm::vec3 position{0};      // taken at start
    glm::vec3 normal{0, 0, 1};  // the prop's forward direction, taken at start
};

void RegisterDestroyEffectsTypes();

}  // namespace game
