// Generation-checked handles: every scene thing (object, node, component) owns a slot in one table, and a
// Ref names the slot with the thing's generation, so a Ref to something destroyed reads as null instead of
// dangling.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/pool.h"

namespace engine {

class Tracked;

namespace detail {
// A slot holds its live thing or null; the generation is kept in the thing itself, so a slot is one pointer
// and resolving a Ref reads the line of the thing it is about to use anyway, not one of its own.
inline std::vector<Tracked*> handleSlots(1);  // slot 0 is never used, so index 0 means "no target"

inline Tracked* ResolveHandle(uint32_t index, uint32_t generation);
}  // namespace detail

// Base of everything a Ref can point at. The slot is released when the thing is deleted. Made on the heap
// only in its class's pool (`new (detail::PoolOf<T>()) T`, which the scene's factories do). Not
// polymorphic itself, so that a node, which is nothing else, carries no table pointer.
class Tracked {
public:
    Tracked();
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;

    static void* operator new(std::size_t, detail::BlockPool& pool) { return pool.Allocate(); }
    static void operator delete(void* block, detail::BlockPool&) { detail::BlockPool::Release(block); }
    static void operator delete(void* block) { detail::BlockPool::Release(block); }

    uint32_t handleIndex() const { return index_; }
    // Unique to this thing among those that have held its slot: every thing made takes the next number.
    uint32_t handleGeneration() const { return generation_; }

protected:
    ~Tracked();

private:
    uint32_t index_;
    uint32_t generation_;
};

inline Tracked* detail::ResolveHandle(uint32_t index, uint32_t generation) {
    Tracked* target = handleSlots[index];
    return target && target->handleGeneration() == generation ? target : nullptr;
}

}  // namespace engine
