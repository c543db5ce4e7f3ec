// The look of a scene as a whole: its ambient light, its global fog and the camera's picture (vignette,
// film grain). Kept on a component so that a scene file can set it and it ends with its scene. Colours are
// sRGB, as a colour picker shows them.
#pragma once

#include <glm/glm.hpp>

#include "engine/component.h"

namespace engine {

class RenderSettings : public Component {
public:
    // The light that reaches every surface however it faces. In fog the ambient light is the fog's colour:
    // a foggy house is a dark house.
    glm::vec4 ambientLight{0.45f, 0.45f, 0.47f, 1};
    bool fog = false;
    glm::vec4 fogColor{0.5f, 0.5f, 0.5f, 1};
    float fogDensity = 0.01f;  // exponential fog: the share of light lost per world unit
    float vignette = 0;        // how much the picture darkens towards its corners, 0 (none) to 1
    float filmGrain = 0;       // the strength of a moving grain over the picture, 0 (none) to 1

    // The scene's settings: its first RenderSettings component; when it has none, a new object named
    // "RenderSettings" is made to carry them.
    static RenderSettings& Of(Scene& scene);
};

void RegisterRenderSettingsTypes();

}  // namespace engine
