// A figure that keeps facing the player.
#pragma once

#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class SceneObject;
}

namespace game {

// A figure that keeps turning about its vertical axis to face the player.
class MorvStarToskel : public engine::Component {
public:
    void Start() override;
    void Update() override;

private:
    engine::Ref<engine::SceneObject> PlayerPosition;  // the object tagged "Player", found at start
};

void RegisterStarToskelTypes();

}  // namespace game
