// Marks where the player starts (and starts again after a second chance): the marker object's placement.
#pragma once

#include "engine/component.h"

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

namespace kit {

class PlayerStartLocation : public engine::Component {
public:
    // The first active object carrying a marker, searched afresh at each call; null when none.
    static engine::SceneObject* Find(engine::Scene& scene);
};

void RegisterPlayerStartLocationTypes();

}  // namespace kit
