// The program's own global operator new and delete, counting what goes through them: the live heap bytes (as
// the allocator sized the blocks) and the allocations made. Included by one source file of a benchmark
// program, which then measures its heap with them.
#pragma once

#include <malloc.h>

#include <cstddef>
#include <cstdlib>
#include <new>

namespace bench {

inline size_t liveBytes = 0;
inline size_t allocations = 0;

inline void* Allocate(std::size_t size, std::size_t alignment) {
    void* block = alignment > alignof(std::max_align_t)
                      ? std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)
                      : std::malloc(size == 0 ? 1 : size);
    if (!block) {
        throw std::bad_alloc();
    }
    liveBytes += malloc_usable_size(block);
    ++allocations;
    return block;
}

inline void Release(void* block) {
    if (block) {
        liveBytes -= malloc_usable_size(block);
        std::free(block);
    }
}

}  // namespace bench

void* operator new(std::size_t size) {
    return bench::Allocate(size, alignof(std::max_align_t));
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return bench::Allocate(size, static_cast<std::size_t>(alignment));
}
void operator delete(void* block) noexcept {
    bench::Release(block);
}
void operator delete(void* block, std::size_t) noexcept {
    bench::Release(block);
}
void operator delete(void* block, std::align_val_t) noexcept {
    bench::Release(block);
}
void operator delete(void* block, std::size_t, std::align_val_t) noexcept {
    bench::Release(block);
}
