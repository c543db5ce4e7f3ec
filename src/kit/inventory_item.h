// The inventory-item kind of pickable: held like any pickable, and storable in the inventory by name.
#pragma once

#include <string>

#include "engine/media/audio_clip.h"
#include "kit/pickable.h"

namespace kit {

class InventoryItem : public Pickable {
public:
    std::string itemName;
    engine::AudioClipPtr pickUpSound;  // played when it goes into the inventory

    HeldKind kind() const override { return HeldKind::InventoryItem; }
};

void RegisterInventoryTypes();

}  // namespace kit
