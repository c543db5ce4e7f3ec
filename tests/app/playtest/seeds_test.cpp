// Seed ranges, shards and the text a report names its seeds by.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/playtest/seeds.h"

namespace {

using app::playtest::SeedRange;
using app::playtest::Shard;

TEST(SeedsTest, RangesAreTwoWholeNumbersInOrderOrOneSeed) {
    const struct {
        const char* text;
        // Holds the expected first and last seed, or nothing when the text must be refused.
        // 4294967295 is the largest seed 32 bits hold, so 4294967296 has to be refused and not
        // wrap round to 0.
        std::optional<std::pair<uint32_t, uint32_t>> range;
    } cases[] = {
        {"1-200", std::pair{1u, 200u}},
        {"7", std::pair{7u, 7u}},
        {"0-4294967295", std::pair{0u, 4294967295u}},
        {"5-5", std::pair{5u, 5u}},
        {"", std::nullopt},
        {"9-3", std::nullopt},
        {"a-b", std::nullopt},
        {"1-", std::nullopt},
        {"-3", std::nullopt},
        {"1-2-3", std::nullopt},
        {"1 - 2", std::nullopt},
        {"1-4294967296", std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<SeedRange> range = app::playtest::ParseSeedRange(c.text);
        // An assertion and not an expectation, because `*c.range` below may be read only when both
        // sides hold a value.
        ASSERT_EQ(range.has_value(), c.range.has_value()) << c.text;
        if (range) {
            EXPECT_EQ(std::pair(range->first, range->last), *c.range) << c.text;
        }
    }
}

TEST(SeedsTest, ShardsAreKOfNFromOne) {
    for (const char* good : {"1/1", "1/4", "4/4"}) {
        EXPECT_TRUE(app::playtest::ParseShard(good)) << good;
    }
    for (const char* bad : {"0/4", "5/4", "1/0", "1", "a/b", "1/2/3", ""}) {
        EXPECT_FALSE(app::playtest::ParseShard(bad)) << bad;
    }
}

// Every seed is in exactly one shard, even a range that ends at the last seed there is.
TEST(SeedsTest, TheShardsOfARangeShareItOutWithoutGapOrOverlap) {
    // The second range ends at the largest 32-bit value, where a counter of that width would wrap
    // to 0 before it could pass the end. The third has one seed for four shards, so three of them
    // come out empty.
    for (const SeedRange range : {SeedRange{1, 10}, SeedRange{4294967290u, 4294967295u}, SeedRange{3, 3}}) {
        std::vector<uint32_t> all;
        for (uint32_t k = 1; k <= 4; ++k) {
            const std::vector<uint32_t> part = app::playtest::ShardSeeds(range, {k, 4});
            all.insert(all.end(), part.begin(), part.end());
        }
        // The shards interleave, so their seeds arrive out of order: 1, 5, 9, 2, 6, 10 and so on
        // for 1-10. Sorting keeps duplicates, so a seed in two shards still fails the comparison
        // with the single shard 1/1.
        std::sort(all.begin(), all.end());
        EXPECT_EQ(all, app::playtest::ShardSeeds(range, {1, 1}));
        // The difference is widened before one is added, so the count cannot wrap in 32 bits. For
        // the range at the top it is 5 + 1 = 6.
        EXPECT_EQ(all.size(), size_t{range.last - range.first} + 1);
        EXPECT_EQ(app::playtest::SeedsText(all), app::playtest::RangeText(range));
    }
    // Shard k of n starts at the k-th seed and takes each n-th one after it: 2, 2 + 4 = 6, 6 + 4 =
    // 10.
    EXPECT_EQ(app::playtest::ShardSeeds({1, 10}, {2, 4}), (std::vector<uint32_t>{2, 6, 10}));
    EXPECT_EQ(app::playtest::SeedsText({1, 2, 3, 7, 9, 10, 11, 12}), "1-3,7,9-12");
}

}  // namespace
