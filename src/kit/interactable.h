// Base of everything the player can use while it is under the reticle and within reach.
#pragma once

#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/media/audio_clip.h"

namespace kit {

class InteractionManager;

class Interactable : public engine::Component {
public:
    // The prompt the HUD shows while the player looks at it; the game may change it at any time.
    std::string interactionText;

    // What the HUD shows now; interactables with states (doors, drawers) tell their own.
    virtual std::string_view prompt() const { return interactionText; }
    // The player used it: the interact action while it was in reach.
    virtual void Interact(InteractionManager& manager) = 0;

protected:
    // Plays `clip` on the audio source of this object; nothing without either.
    void PlaySound(const engine::AudioClipPtr& clip) const;
    // A use that did not happen: says why on the HUD and plays `sound`, so that nothing fails silently.
    void Refuse(const std::string& why, const engine::AudioClipPtr& sound) const;
};

void RegisterInteractableTypes();

}  // namespace kit
