// The look of a scene as a whole: its global fog. Kept on a component so that a scene file can set it and
// it ends with its scene.
#pragma once

#include <glm/glm.hpp>

#include "engine/component.h"

namespace engine {

class RenderSettings : public Component {
public:
    bool fog = false;
    glm::vec4 fogColor{0.5f, 0.5f, 0.5f, 1};
    float fogDensity = 0.01f;  // exponential fog: the share of light lost per world unit

    // The scene's settings: its first RenderSettings component; when it has none, a new object named
    // "RenderSettings" is made to carry them.
    static RenderSettings& Of(Scene& scene);
};

void RegisterRenderSettingsTypes();

}  // namespace engine
