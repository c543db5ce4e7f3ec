/*
 * A use arrives at Interact, which either refuses while the lock holds or hands over to Activate,
 * where the operations bound in the scene run.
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

// The lock is tested here and not in Activate, so code or a scene event that calls Activate
// directly still fires onActivate on a locked object.
void ActivatableInteractable::Interact(InteractionManager&) {
    if (locked) {
        Refuse(lockedMessage, lockedSound);
        return;
    }
    Activate();
}

void RegisterActivatableTypes() {
    engine::Register<ActivatableInteractable>("kit.ActivatableInteractable")
        .Base<Interactable>()
        .Field("onActivate", &ActivatableInteractable::onActivate)
        .Field("locked", &ActivatableInteractable::locked)
        .Field("lockedMessage", &ActivatableInteractable::lockedMessage)
        .Field("lockedSound", &ActivatableInteractable::lockedSound)
        .Operation("Activate", &ActivatableInteractable::Activate)
        .Operation("Lock", &ActivatableInteractable::Lock)
        .Operation("Unlock", &ActivatableInteractable::Unlock);
}

}  // namespace kit
