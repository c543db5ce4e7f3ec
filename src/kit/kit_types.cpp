/*
 * Gathers the registration and reset functions of the kit's classes behind one call each. The
 * order of the registration calls matters, since a class names its base as it registers.
 */
#include "kit/kit_types.h"

#include "kit/activatable.h"
#include "kit/dock_point.h"
#include "kit/door.h"
#include "kit/drawer.h"
#include "kit/hud.h"
#include "kit/input_manager.h"
#include "kit/interactable.h"
#include "kit/interaction_manager.h"
#include "kit/inventory_item.h"
#include "kit/look_controller.h"
#include "kit/openable.h"
#include "kit/pickable.h"
#include "kit/player.h"
#include "kit/player_controller.h"
#include "kit/player_start_location.h"

namespace kit {

void RegisterKitTypes() {
    RegisterInputManagerTypes();
    RegisterPlayerTypes();
    RegisterPlayerControllerTypes();
    RegisterLookControllerTypes();
    RegisterPlayerStartLocationTypes();
    // Bases before the classes built on them.
    RegisterInteractableTypes();
    // Openable and Pickable both name Interactable as their base, and InventoryItem names
    // Pickable, so they follow in that order.
    RegisterOpenableTypes();
    RegisterDoorTypes();
    RegisterDrawerTypes();
    RegisterPickableTypes();
    RegisterInventoryTypes();
    RegisterActivatableTypes();
    RegisterDockTypes();
    RegisterHudTypes();
    RegisterInteractionTypes();
}

void ResetKitStatics() {
    ResetInputManagerStatics();
    ResetPlayerStatics();
    ResetInteractionStatics();
    ResetHudStatics();
}

}  // namespace kit
