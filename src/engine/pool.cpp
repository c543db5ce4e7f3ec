#include "engine/pool.h"

#include <algorithm>
#include <cstdint>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
// A block given back is poisoned until it is handed out again, so a use after destroy is still reported.
#define HIDEOUT_POISON(address, size) ASAN_POISON_MEMORY_REGION(address, size)
#define HIDEOUT_UNPOISON(address, size) ASAN_UNPOISON_MEMORY_REGION(address, size)
#else
#define HIDEOUT_POISON(address, size) static_cast<void>(0)
#define HIDEOUT_UNPOISON(address, size) static_cast<void>(0)
#endif

namespace engine::detail {

namespace {
constexpr std::size_t kHeaderBytes = 64;
constexpr auto kChunkAlignment = std::align_val_t{BlockPool::kChunkBytes};
}  // namespace

struct BlockPool::Chunk {
    BlockPool* pool;
    Chunk* previous = nullptr;  // in the pool's list of chunks with room
    Chunk* next = nullptr;
    void* freed = nullptr;  // blocks given back, each holding the next in its first bytes
    std::byte* unused;      // the first block never handed out
    std::size_t live = 0;
    bool listed = false;

    std::byte* end() { return reinterpret_cast<std::byte*>(this) + kChunkBytes; }
    bool HasRoom(std::size_t blockSize) { return freed || unused + blockSize <= end(); }
    static Chunk& Of(void* block) {
        return *reinterpret_cast<Chunk*>(reinterpret_cast<std::uintptr_t>(block) & ~(kChunkBytes - 1));
    }
};

BlockPool::BlockPool(std::size_t blockSize, std::size_t alignment) {
    static_assert(sizeof(Chunk) <= kHeaderBytes);
    // Blocks are packed at their class's own alignment: a heap block would be rounded up to 16 bytes.
    const std::size_t grain = std::max(alignment, alignof(void*));
    blockSize_ = (std::max(blockSize, sizeof(void*)) + grain - 1) / grain * grain;
    firstBlock_ = (kHeaderBytes + grain - 1) / grain * grain;
}

void* BlockPool::Allocate() {
    Chunk& chunk = roomy_ ? *roomy_ : *Grow();
    void* block;
    if (chunk.freed) {
        block = chunk.freed;
        HIDEOUT_UNPOISON(block, blockSize_);
        chunk.freed = *static_cast<void**>(block);
    } else {
        block = chunk.unused;
        chunk.unused += blockSize_;
    }
    ++chunk.live;
    if (!chunk.HasRoom(blockSize_)) {
        Unlink(chunk);
    }
    return block;
}

void BlockPool::Release(void* block) {
    Chunk& chunk = Chunk::Of(block);
    BlockPool& pool = *chunk.pool;
    *static_cast<void**>(block) = chunk.freed;
    chunk.freed = block;
    HIDEOUT_POISON(block, pool.blockSize_);
    if (--chunk.live == 0) {
        if (chunk.listed) {
            pool.Unlink(chunk);
        }
        chunk.~Chunk();
        ::operator delete(&chunk, kChunkBytes, kChunkAlignment);
        return;
    }
    if (chunk.listed) {
        pool.Unlink(chunk);
    }
    pool.Link(chunk);
}

BlockPool::Chunk* BlockPool::Grow() {
    void* memory = ::operator new(kChunkBytes, kChunkAlignment);
    auto* chunk = new (memory) Chunk{.pool = this, .unused = static_cast<std::byte*>(memory) + firstBlock_};
    Link(*chunk);
    return chunk;
}

// The chunk given a block back last is used first: the block freed last, still in the caches, is the next
// handed out.
void BlockPool::Link(Chunk& chunk) {
    chunk.previous = nullptr;
    chunk.next = roomy_;
    if (roomy_) {
        roomy_->previous = &chunk;
    }
    roomy_ = &chunk;
    chunk.listed = true;
}

void BlockPool::Unlink(Chunk& chunk) {
    (chunk.previous ? chunk.previous->next : roomy_) = chunk.next;
    if (chunk.next) {
        chunk.next->previous = chunk.previous;
    }
    chunk.listed = false;
}

}  // namespace engine::detail
