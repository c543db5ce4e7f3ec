// The pools the scene's things live in: blocks in creation order, freed blocks handed out again, chunks
// found from any block, and references to a thing whose block was reused reading null.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <vector>

#include "engine/engine.h"
#include "support/test_world.h"

namespace {

using engine::detail::BlockPool;

std::uintptr_t Address(const void* block) {
    return reinterpret_cast<std::uintptr_t>(block);
}

TEST(BlockPoolTest, BlocksComeInCreationOrderPackedAtTheirAlignment) {
    BlockPool pool(20, 4);  // 20 bytes at 8-byte steps: a block holds the link to the next freed one
    void* first = pool.Allocate();
    void* second = pool.Allocate();
    void* third = pool.Allocate();
    EXPECT_EQ(Address(second) - Address(first), 24u);
    EXPECT_EQ(Address(third) - Address(second), 24u);
    BlockPool wide(40, 32);
    void* wideFirst = wide.Allocate();
    void* wideSecond = wide.Allocate();
    EXPECT_EQ(Address(wideFirst) % 32, 0u);
    EXPECT_EQ(Address(wideSecond) - Address(wideFirst), 64u);
    for (void* block : {first, second, third, wideFirst, wideSecond}) {
        BlockPool::Release(block);
    }
}

// Many chunks' worth, given back in a scrambled order and taken again: every block is its own, each finds
// its chunk on release, and what one holds survives the others' coming and going.
TEST(BlockPoolTest, BlocksOfManyChunksAreDistinctAndReusedAfterRelease) {
    constexpr size_t kBlocks = 3 * BlockPool::kChunkBytes / 32;
    BlockPool pool(32, 8);
    std::vector<uint64_t*> blocks;
    for (size_t i = 0; i < kBlocks; ++i) {
        blocks.push_back(static_cast<uint64_t*>(pool.Allocate()));
        blocks.back()[1] = i;
    }
    EXPECT_EQ(std::set<uint64_t*>(blocks.begin(), blocks.end()).size(), kBlocks);
    std::shuffle(blocks.begin(), blocks.end(), std::mt19937(7));
    std::vector<uint64_t*> kept(blocks.begin(), blocks.begin() + kBlocks / 2);
    for (size_t i = kBlocks / 2; i < kBlocks; ++i) {
        BlockPool::Release(blocks[i]);
    }
    void* last = blocks.back();
    EXPECT_EQ(pool.Allocate(), last) << "the block freed last is handed out first";
    std::set<uint64_t*> taken(kept.begin(), kept.end());
    taken.insert(static_cast<uint64_t*>(last));
    for (size_t i = kBlocks / 2 + 1; i < kBlocks; ++i) {
        EXPECT_TRUE(taken.insert(static_cast<uint64_t*>(pool.Allocate())).second);
    }
    const std::set<uint64_t> values = [&] {
        std::set<uint64_t> found;
        for (const uint64_t* block : kept) {
            found.insert(block[1]);
        }
        return found;
    }();
    EXPECT_EQ(values.size(), kept.size()) << "a kept block was overwritten";
    for (uint64_t* block : taken) {
        BlockPool::Release(block);
    }
}

using PoolSceneTest = testing_support::WorldTest;

class Marker : public engine::Component {};

TEST_F(PoolSceneTest, AClassesComponentsSitInARowAndAFreedBlockIsReusedBehindAStaleRef) {
    engine::SceneObject& first = scene->Create("First");
    engine::SceneObject& second = scene->Create("Second");
    auto& a = first.AddComponent<Marker>();
    auto& b = second.AddComponent<Marker>();
    EXPECT_EQ(Address(&b) - Address(&a), sizeof(Marker));
    engine::Ref<Marker> stale = b;
    scene->Destroy(b);
    Frames(1);
    auto& successor = first.AddComponent<Marker>();
    EXPECT_EQ(Address(&successor), Address(&b)) << "the freed block is the next of its class";
    EXPECT_FALSE(stale);
    EXPECT_EQ(engine::Ref<Marker>(successor).get(), &successor);
}

}  // namespace
