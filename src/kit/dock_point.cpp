/*
 * Makes one use key both dock and undock the view: the manager's docked state decides, not this
 * object, so using another dock point while docked also undocks.
 */
#include "kit/dock_point.h"

#include "engine/registration.h"
#include "kit/interaction_manager.h"

namespace kit {

DockPoint::DockPoint() {
    interactionText = "Use";
}

void DockPoint::Interact(InteractionManager& manager) {
    if (manager.isDocking()) {
        manager.Undock();
        return;
    }
    manager.Dock(viewPoint ? *viewPoint : node());
}

void RegisterDockTypes() {
    engine::Register<DockPoint>("kit.DockPoint")
        .Base<Interactable>()
        .Field("viewPoint", &DockPoint::viewPoint);
}

}  // namespace kit
