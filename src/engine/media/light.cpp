#include "engine/media/light.h"

#include "engine/registration.h"

namespace engine {

void RegisterLightTypes() {
    RegisterEnum<LightType>(
        {{LightType::Point, "Point"}, {LightType::Spot, "Spot"}, {LightType::Directional, "Directional"}});
    // "type" names the component itself in a scene file, so the light's type is read under "kind".
    Register<Light>("Light")
        .Field("kind", &Light::type)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("range", &Light::range)
        .Field("spotAngle", &Light::spotAngle);
}

}  // namespace engine
