/*
 * Registers the inventory item on top of its pickable base, with two fields set by name.
 */
#include "kit/inventory_item.h"

#include "engine/registration.h"

namespace kit {

void RegisterInventoryTypes() {
    engine::Register<InventoryItem>("kit.InventoryItem")
        .Base<Pickable>()
        .Field("itemName", &InventoryItem::itemName)
        .Field("pickUpSound", &InventoryItem::pickUpSound);
}

}  // namespace kit
