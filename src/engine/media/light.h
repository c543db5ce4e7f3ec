// A light in the scene: a bulb, a lamp's cone or the moon, as data for the front end to light the scene
// with. Switched on and off with the component's enabled flag.
#pragma once

#include <glm/glm.hpp>

#include "engine/component.h"

namespace engine {

// Point lights shine all round from the node, spots along its forward axis, directional lights from
// infinitely far along its forward axis (their place does not matter).
enum class LightType { Point, Spot, Directional };

class Light : public Component {
public:
    LightType type = LightType::Point;  // "kind" in scene files
    glm::vec4 color{1};
    float intensity = 1;
    float range = 10;      // world units: a point or spot light reaches no further
    float spotAngle = 30;  // degrees, the spot's whole cone
};

void RegisterLightTypes();

}  // namespace engine
