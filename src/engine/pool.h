// Where the scene's things live: one pool per class of object or component, whose blocks are carved in
// the order they are made from chunks of a few kilobytes, instead of one heap block each. A frame that
// walks the guards then reads each class's parts in a row, without the allocator's header between them.
#pragma once

#include <cstddef>

namespace engine::detail {

class BlockPool {
public:
    // Every chunk starts at a multiple of its size, so a block finds its chunk, and so its pool, from its
    // own address.
    static constexpr std::size_t kChunkBytes = 16 * 1024;
    static constexpr std::size_t kLargestBlock = kChunkBytes / 4;

    BlockPool(std::size_t blockSize, std::size_t alignment);
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;

    // A block of this pool's size: the one given back last, else the next never used. Main thread only,
    // like the scenes.
    void* Allocate();
    // Gives the block back to the pool it came from; a chunk left empty goes back to the heap.
    static void Release(void* block);

private:
    struct Chunk;

    Chunk* Grow();
    void Link(Chunk& chunk);
    void Unlink(Chunk& chunk);

    std::size_t blockSize_;
    std::size_t firstBlock_;  // offset of a chunk's first block, past its header
    Chunk* roomy_ = nullptr;  // the chunks with a block to give, the one given a block back last first
};

// The pool of class T, made on first use and never destroyed, so that things outliving the program's
// static objects can still be deleted.
template <class T>
BlockPool& PoolOf() {
    static_assert(sizeof(T) <= BlockPool::kLargestBlock, "too large for a pool block");
    static BlockPool& pool = *new BlockPool(sizeof(T), alignof(T));
    return pool;
}

}  // namespace engine::detail
