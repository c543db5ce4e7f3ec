// The particle burst of a broken prop or an opened lock.
#pragma once

#include <glm/glm.hpp>

#include "engine/media/renderer.h"
#include "engine/prefab.h"

namespace engine {
class Scene;
}

namespace game {

// Builds a copy of `effect` at `position` with its forward axis along `normal`, its particles drawn in
// `material`, and removes the copy 3 s of game time later. An effect that does not load builds nothing.
void BurstEffect(engine::Scene& scene, const engine::Prefab& effect, glm::vec3 position, glm::vec3 normal,
                 const engine::Material& material);

}  // namespace game
