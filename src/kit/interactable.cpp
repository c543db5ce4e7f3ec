/*
 * Lets an interactable answer a use with a sound from its own object's audio source, or refuse it
 * with a HUD message and a sound.
 */
#include "kit/interactable.h"

#include "engine/media/audio_source.h"
#include "engine/registration.h"
#include "engine/scene_object.h"
#include "kit/hud.h"

namespace kit {

void Interactable::PlaySound(const engine::AudioClipPtr& clip) const {
    auto* source = object().GetComponent<engine::AudioSource>();
    if (clip && source) {
        source->clip = clip;
        source->Play();
    }
}

void Interactable::Refuse(const std::string& why, const engine::AudioClipPtr& sound) const {
    // Without a HUD the message is dropped, but the sound still plays.
    if (Hud* hud = Hud::Instance()) {
        hud->ShowMessage(why);
    }
    PlaySound(sound);
}

void RegisterInteractableTypes() {
    engine::Register<Interactable>("kit.Interactable")
        .Field("interactionText", &Interactable::interactionText);
}

}  // namespace kit
