// What a playtest report adds up over its runs besides their rows: where the player was seen and caught and
// where the enemies walked, as counts on a grid over the floor plan, and sightings, catches and hides per
// room and per hiding spot. Two reports of one scene add up into one, whatever order their runs came in.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/playtest/floor_plan.h"
#include "engine/status.h"

namespace app::playtest {

struct RunRecord;

// Counts of places on a grid of kCellMetres cells over a box of the floor.
class HeatGrid {
public:
    static constexpr float kCellMetres = 0.25f;

    HeatGrid() = default;
    explicit HeatGrid(FloorBox box);

    // Counts the place in its cell; places off the grid are not counted.
    void Add(glm::vec2 place);
    void AddAll(const HeatGrid& other);

    int width() const { return width_; }
    int height() const { return height_; }
    // Row by row from the box's low corner.
    const std::vector<uint32_t>& counts() const { return counts_; }
    std::vector<uint32_t>& counts() { return counts_; }

private:
    FloorBox box_;
    int width_ = 0;
    int height_ = 0;
    std::vector<uint32_t> counts_;
};

struct RoomTally {
    std::string room;
    uint64_t seen = 0;
    uint64_t caught = 0;
    uint64_t hidden = 0;
};

class Tallies {
public:
    explicit Tallies(FloorPlan plan);

    void Add(const RunRecord& record);
    // Adds another report's tallies; fails when they are of another floor plan.
    engine::Status AddAll(const Tallies& other);

    const FloorPlan& plan() const { return plan_; }
    const HeatGrid& seen() const { return seen_; }
    const HeatGrid& caught() const { return caught_; }
    const HeatGrid& walks() const { return walks_; }
    // The plan's rooms in scene order, then places in none (kNoRoom).
    const std::vector<RoomTally>& rooms() const { return rooms_; }
    // Uses of every hiding spot, by name: hides in a hiding place, escapes through a teleport.
    const std::map<std::string, uint64_t>& spotUses() const { return spotUses_; }

    std::string ToJson() const;
    // Nothing, with `error` saying why, when the text is not a report's tallies.
    static std::optional<Tallies> Parse(std::string_view json, std::string& error);

private:
    RoomTally& RoomAt(glm::vec2 place);
    RoomTally& RoomNamed(const std::string& name);

    FloorPlan plan_;
    HeatGrid seen_;
    HeatGrid caught_;
    HeatGrid walks_;
    std::vector<RoomTally> rooms_;
    std::map<std::string, uint64_t> spotUses_;
};

}  // namespace app::playtest
