/*
 * Passes a player's use on to the scene's bound operations: Interact ignores the manager and calls
 * Activate, so a use and a direct Activate call fire the same onActivate event.
 */
#include "kit/activatable.h"

#include "engine/registration.h"

namespace kit {

ActivatableInteractable::ActivatableInteractable() {
    interactionText = "Use";
}

void ActivatableInteractable::Activate() {
    onActivate.Invoke(*this);
}

void ActivatableInteractable::Interact(InteractionManager&) {
    Activate();
}

void RegisterActivatableTypes() {
    engine::Register<ActivatableInteractable>("kit.ActivatableInteractable")
        .Base<Interactable>()
        .Field("onActivate", &ActivatableInteractable::onActivate)
        .Operation("Activate", &ActivatableInteractable::Activate);
}

}  // namespace kit
