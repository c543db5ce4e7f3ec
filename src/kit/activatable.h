// An interactable whose use calls the operations bound to it in the scene (notebooks, locks, buttons).
#pragma once

#include "engine/media/widget_event.h"
#include "kit/interactable.h"

namespace kit {

class ActivatableInteractable : public Interactable {
public:
    engine::WidgetEvent onActivate;

    ActivatableInteractable();

    // Calls every operation bound to onActivate, in order.
    void Activate();
    void Interact(InteractionManager& manager) override;
};

void RegisterActivatableTypes();

}  // namespace kit
