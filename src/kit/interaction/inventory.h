// The player's inventory: the stored items, in the order they went in.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/ref.h"

namespace kit {

class InventoryItem;

class Inventory {
public:
    const std::vector<engine::Ref<InventoryItem>>& items() const { return items_; }
    bool empty() const { return items_.empty(); }
    bool Contains(const InventoryItem& item) const;
    // Stores `item` at the end, hidden.
    void Store(InventoryItem& item);
    // The item at `index`, which stays stored; null for an index past the end or an item destroyed since.
    InventoryItem* At(size_t index) const;
    void Remove(size_t index);

private:
    std::vector<engine::Ref<InventoryItem>> items_;
};

}  // namespace kit
