#include "engine/handle.h"

namespace engine {

namespace {
std::vector<uint32_t>& FreeSlots() {
    static std::vector<uint32_t> freeSlots;
    return freeSlots;
}
}  // namespace

Tracked::Tracked() {
    auto& freeSlots = FreeSlots();
    if (freeSlots.empty()) {
        index_ = static_cast<uint32_t>(detail::handleSlots.size());
        detail::handleSlots.push_back({});
    } else {
        index_ = freeSlots.back();
        freeSlots.pop_back();
    }
    detail::handleSlots[index_].target = this;
}

Tracked::~Tracked() {
    detail::HandleSlot& slot = detail::handleSlots[index_];
    slot.target = nullptr;
    ++slot.generation;
    FreeSlots().push_back(index_);
}

}  // namespace engine
