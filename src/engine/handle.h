// Generation-checked handles: every scene thing (object, node, component) owns a slot in one table, and a
// Ref names the slot with its generation, so a Ref to something destroyed reads as null instead of dangling.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class Tracked;

namespace detail {
struct HandleSlot {
    Tracked* target = nullptr;
    uint32_t generation = 1;
};
inline std::vector<HandleSlot> handleSlots(1);  // slot 0 is never used, so index 0 means "no target"

inline Tracked* ResolveHandle(uint32_t index, uint32_t generation) {
    const HandleSlot& slot = handleSlots[index];
    return slot.generation == generation ? slot.target : nullptr;
}
}  // namespace detail

// Base of everything a Ref can point at. The slot is released when the thing is deleted.
class Tracked {
public:
    Tracked();
    virtual ~Tracked();
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;

    uint32_t handleIndex() const { return index_; }
    uint32_t handleGeneration() const { return detail::handleSlots[index_].generation; }

private:
    uint32_t index_;
};

}  // namespace engine
