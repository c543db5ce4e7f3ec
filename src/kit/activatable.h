// An interactable whose use calls the operations bound to it in the scene (notebooks, locks, buttons). While
// locked, a use calls nothing and says why (a board that needs its chalk first); the scene unlocks it.
#pragma once

#include "engine/media/widget_event.h"
#include "kit/interactable.h"

namespace kit {

class ActivatableInteractable : public Interactable {
public:
    engine::WidgetEvent onActivate;
    bool locked = false;
    std::string lockedMessage = "Locked";
    engine::AudioClipPtr lockedSound;

    ActivatableInteractable();

    void Lock() { locked = true; }
    void Unlock() { locked = false; }

    // Calls every operation bound to onActivate, in order, whether locked or not.
    void Activate();
    void Interact(InteractionManager& manager) override;
};

void RegisterActivatableTypes();

}  // namespace kit
