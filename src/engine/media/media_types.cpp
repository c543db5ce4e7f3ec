#include "engine/engine_types.h"
#include "engine/media/media.h"

namespace engine {

// Each family registers at the end of its own .cpp; the order here does not matter.
void RegisterMediaTypes() {
    RegisterAnimationTypes();
    RegisterAnimatorTypes();
    RegisterAudioSourceTypes();
    RegisterRendererTypes();
    RegisterParticleSystemTypes();
    RegisterCameraTypes();
    RegisterRenderSettingsTypes();
    RegisterLightTypes();
    RegisterWidgetEventTypes();
    RegisterWidgetTypes();
}

void ResetMediaStatics() {
    Screen::width = Screen::kDefaultWidth;
    Screen::height = Screen::kDefaultHeight;
    Cursor::Free();
    AudioClip::ClearCache();
    Model::ClearCache();
}

}  // namespace engine
