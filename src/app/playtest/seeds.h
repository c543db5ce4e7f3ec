// The seeds a playtest plays: a range from the command line, the share of it one machine plays (a shard), and
// the short text a report names its seeds by.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app::playtest {

// Every seed from `first` to `last`, both included.
struct SeedRange {
    uint32_t first = 0;
    uint32_t last = 0;
};

// Shard `index` of `count` (1 ≤ index ≤ count) plays every count-th seed of a range from its index-th on.
struct Shard {
    uint32_t index = 1;
    uint32_t count = 1;
};

// "A-B" with A ≤ B, or a single seed "A"; nothing for an empty, reversed or non-numeric range.
std::optional<SeedRange> ParseSeedRange(std::string_view text);
// "K/N" with 1 ≤ K ≤ N.
std::optional<Shard> ParseShard(std::string_view text);

// The seeds of `range` that `shard` plays, in order.
std::vector<uint32_t> ShardSeeds(SeedRange range, Shard shard);

// Sorted, distinct seeds as runs of consecutive ones: "1-200", "1-3,7,9-12"; empty for none.
std::string SeedsText(const std::vector<uint32_t>& sorted);
// The range as SeedsText gives its seeds: "A-B", or "A" for one seed.
std::string RangeText(SeedRange range);
// "K/N".
std::string ShardText(Shard shard);

}  // namespace app::playtest
