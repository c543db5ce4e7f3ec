/*
 * Keeps stored items as references in a list and hides their objects; taking one out is left to
 * the caller, who shows it and then removes its entry.
 */
#include "kit/interaction/inventory.h"

#include <algorithm>

#include "engine/scene_object.h"
#include "kit/inventory_item.h"

namespace kit {

bool Inventory::Contains(const InventoryItem& item) const {
    return std::find(items_.begin(), items_.end(), &item) != items_.end();
}

void Inventory::Store(InventoryItem& item) {
    items_.push_back(&item);
    item.object().SetActive(false);
}

InventoryItem* Inventory::At(size_t index) const {
    return index < items_.size() ? items_[index].get() : nullptr;
}

void Inventory::Remove(size_t index) {
    if (index < items_.size()) {
        // Later items move down by one index.
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
    }
}

}  // namespace kit
