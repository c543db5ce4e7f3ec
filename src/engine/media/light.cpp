#include "engine/media/light.h"

#include "engine/media/camera.h"
#include "engine/registration.h"
#include "engine/scene_object.h"

namespace engine {

bool Light::InStateHash() const {
    return !enabled() || !object().GetComponent<Camera>();
}

void RegisterLightTypes() {
    RegisterEnum<LightType>(
        {{LightType::Point, "Point"}, {LightType::Spot, "Spot"}, {LightType::Directional, "Directional"}});
    RegisterEnum<LightShadows>({{LightShadows::None, "None"}, {LightShadows::Soft, "Soft"}});
    // "type" names the component itself in a scene file, so the light's type is read under "kind".
    Register<Light>("Light")
        .Field("kind", &Light::type)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("range", &Light::range)
        .Field("spotAngle", &Light::spotAngle)
        .Field("shadows", &Light::shadows)
        .Field("offset", &Light::offset);
}

}  // namespace engine
