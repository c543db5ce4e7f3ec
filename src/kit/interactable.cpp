/*
 * Registers the abstract base of interactables, with its prompt text as a field.
 */
#include "kit/interactable.h"

#include "engine/registration.h"

namespace kit {

void RegisterInteractableTypes() {
    engine::Register<Interactable>("kit.Interactable")
        .Field("interactionText", &Interactable::interactionText);
}

}  // namespace kit
