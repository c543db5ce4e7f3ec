// A light in the scene: a bulb, a lamp's cone, the moon or the player's flashlight, as data for the front
// end to light the scene with. Switched on and off with the component's enabled flag.
#pragma once

#include <glm/glm.hpp>

#include "engine/component.h"

namespace engine {

// Point lights shine all round from the node, spots along its forward axis, directional lights from
// infinitely far along its forward axis (their place does not matter).
enum class LightType { Point, Spot, Directional };

// Whether what the light reaches hides what lies behind it from the light: a spot's shadows are soft-edged.
enum class LightShadows { None, Soft };

class Light : public Component {
public:
    LightType type = LightType::Point;  // "kind" in scene files
    glm::vec4 color{1};
    float intensity = 1;
    float range = 10;      // world units: a point or spot light reaches no further
    float spotAngle = 30;  // degrees, the spot's whole cone
    LightShadows shadows = LightShadows::None;
    // Where it shines from, in its object's own axes: a flashlight on the player's camera sits in the hand,
    // below and beside the eye, so that the shadows it throws can be seen.
    glm::vec3 offset{0};

    // A light carried by a camera (the player's flashlight) lights only what is drawn and is the player's
    // to switch: it enters the state hash only while switched off, so that giving a camera one keeps the
    // hashes of the runs that leave it on.
    bool InStateHash() const override;
};

void RegisterLightTypes();

}  // namespace engine
