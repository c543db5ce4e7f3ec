/*
 * Turns the seed and shard texts of a playtest into numbers, and seeds back into text. Both
 * parsers go through Pair and WholeNumber, which accept nothing but digits around one separator,
 * and then add their own rule on order. ShardSeeds and SeedsText work on plain lists and rely on
 * shards and seeds already being valid.
 */
#include "app/playtest/seeds.h"

#include <charconv>

namespace app::playtest {

namespace {

std::optional<uint32_t> WholeNumber(std::string_view text) {
    uint32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars takes no sign or leading space for an unsigned number, stops at the first other
    // character, and reports values above 4294967295 as errors. So "-1", " 5", "12x" and
    // "4294967296" all give nothing.
    if (text.empty() || ec != std::errc() || ptr != end) {
        return std::nullopt;
    }
    return value;
}

// The two whole numbers either side of `separator`; nothing unless both are there and nothing else.
std::optional<std::pair<uint32_t, uint32_t>> Pair(std::string_view text, char separator) {
    // The split is at the first separator; a second one ends up in the right half and fails there,
    // so "1-2-3" is refused.
    const size_t at = text.find(separator);
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    const std::optional<uint32_t> first = WholeNumber(text.substr(0, at));
    const std::optional<uint32_t> second = WholeNumber(text.substr(at + 1));
    if (!first || !second) {
        return std::nullopt;
    }
    return std::pair{*first, *second};
}

}  // namespace

std::optional<SeedRange> ParseSeedRange(std::string_view text) {
    if (const std::optional<uint32_t> single = WholeNumber(text)) {
        return SeedRange{*single, *single};
    }
    const auto pair = Pair(text, '-');
    if (!pair || pair->first > pair->second) {
        return std::nullopt;
    }
    return SeedRange{pair->first, pair->second};
}

std::optional<Shard> ParseShard(std::string_view text) {
    const auto pair = Pair(text, '/');
    // Together the two tests also rule out a count of 0.
    if (!pair || pair->first < 1 || pair->first > pair->second) {
        return std::nullopt;
    }
    return Shard{pair->first, pair->second};
}

std::vector<uint32_t> ShardSeeds(SeedRange range, Shard shard) {
    // Shard 2/3 of seeds 1-10 starts at 1 + 2 - 1 = 2 and steps by 3: 2, 5, 8. A shard whose first
    // seed lies beyond the range plays none.
    std::vector<uint32_t> seeds;
    // 64 bits, so that a range up to the last seed ends instead of wrapping round.
    for (uint64_t seed = uint64_t{range.first} + shard.index - 1; seed <= range.last; seed += shard.count) {
        seeds.push_back(static_cast<uint32_t>(seed));
    }
    return seeds;
}

std::string SeedsText(const std::vector<uint32_t>& sorted) {
    std::string text;
    for (size_t start = 0; start < sorted.size();) {
        size_t end = start;
        // `end` moves on while the next seed is one higher: 1, 2, 3, 7 gives "1-3" and then "7".
        while (end + 1 < sorted.size() && sorted[end + 1] == sorted[end] + 1) {
            ++end;
        }
        text += (text.empty() ? "" : ",") + std::to_string(sorted[start]);
        if (end > start) {
            text += "-" + std::to_string(sorted[end]);
        }
        start = end + 1;
    }
    return text;
}

std::string RangeText(SeedRange range) {
    return std::to_string(range.first) + (range.last > range.first ? "-" + std::to_string(range.last) : "");
}

std::string ShardText(Shard shard) {
    return std::to_string(shard.index) + "/" + std::to_string(shard.count);
}

}  // namespace app::playtest
