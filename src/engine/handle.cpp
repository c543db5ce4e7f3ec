/*
 * Hands out table slots: a new thing takes the most recently freed slot or appends one, and its
 * destructor empties the slot for reuse.
 */
#include "engine/handle.h"

namespace engine {

namespace {
std::vector<uint32_t>& FreeSlots() {
    static std::vector<uint32_t> freeSlots;
    return freeSlots;
}

// One count serves all slots, so a slot's next holder differs from its last.
uint32_t NextGeneration() {
    static uint32_t made = 0;
    return ++made;
}
}  // namespace

Tracked::Tracked() : generation_(NextGeneration()) {
    auto& freeSlots = FreeSlots();
    if (freeSlots.empty()) {
        index_ = static_cast<uint32_t>(detail::handleSlots.size());
        detail::handleSlots.push_back(this);
    } else {
        index_ = freeSlots.back();
        freeSlots.pop_back();
        detail::handleSlots[index_] = this;
    }
}

Tracked::~Tracked() {
    detail::handleSlots[index_] = nullptr;
    FreeSlots().push_back(index_);
}

}  // namespace engine
