/*
 * Finds the player's start by searching the scene for the marker component, which is registered
 * here without fields of its own.
 */
#include "kit/player_start_location.h"

#include "engine/registration.h"
#include "engine/scene.h"

namespace kit {

engine::SceneObject* PlayerStartLocation::Find(engine::Scene& scene) {
    PlayerStartLocation* marker = scene.FindObjectOfType<PlayerStartLocation>();
    return marker ? &marker->object() : nullptr;
}

void RegisterPlayerStartLocationTypes() {
    engine::Register<PlayerStartLocation>("kit.PlayerStartLocation");
}

}  // namespace kit
