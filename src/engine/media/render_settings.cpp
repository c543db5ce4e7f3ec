/*
 * Finds the component that holds a scene's overall look, adding one on demand, and registers its
 * fields under the names scene files use.
 */
#include "engine/media/render_settings.h"

#include "engine/registration.h"
#include "engine/scene.h"

namespace engine {

RenderSettings& RenderSettings::Of(Scene& scene) {
    for (const auto& object : scene.objects()) {
        // An object already due for destruction is passed over, so the caller never gets settings
        // about to go; if no others remain, new ones are made.
        if (RenderSettings* settings = object->GetComponent<RenderSettings>();
            settings && !object->destroyRequested()) {
            return *settings;
        }
    }
    return scene.Create("RenderSettings").AddComponent<RenderSettings>();
}

void RegisterRenderSettingsTypes() {
    Register<RenderSettings>("RenderSettings")
        .Field("ambientLight", &RenderSettings::ambientLight)
        .Field("fog", &RenderSettings::fog)
        .Field("fogColor", &RenderSettings::fogColor)
        .Field("fogDensity", &RenderSettings::fogDensity)
        .Field("vignette", &RenderSettings::vignette)
        .Field("filmGrain", &RenderSettings::filmGrain);
}

}  // namespace engine
