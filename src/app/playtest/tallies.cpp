/*
 * Counts events over a floor plan, on grids of cells, by room and by hiding spot. The plan given
 * to Tallies fixes the grid size and the starting list of rooms and spots; Add then takes in one
 * run's record, and AddAll another report's counts for the same plan. ToJson writes plan and
 * counts together, and Parse rebuilds the tallies from the plan before filling in the counts,
 * which keeps both in step.
 */
#include "app/playtest/tallies.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "app/playtest/run_record.h"

namespace app::playtest {

namespace {

using Json = nlohmann::ordered_json;

// A plan read from a report is no larger than this, so that a damaged file cannot ask for a grid that does
// not fit in memory: a house, or a village, at a cell of a quarter metre.
constexpr float kLargestPlanMetres = 500;

// Plans are written in whole centimetres and read back by the same division that made them, so a plan read
// from a report equals the one read from the scene.
long Cm(float metres) {
    // Rounds to the nearest centimetre: 1.234 m is written as 123 and read back as 1.23.
    return std::lround(metres * 100.0f);
}

float Metres(const Json& centimetres) {
    return static_cast<float>(centimetres.get<long>()) / 100.0f;
}

Json BoxJson(const FloorBox& box) {
    // The order is least x, least y, greatest x, greatest y; ReadBox relies on it.
    return {Cm(box.min.x), Cm(box.min.y), Cm(box.max.x), Cm(box.max.y)};
}

FloorBox ReadBox(const Json& json) {
    return {{Metres(json.at(0)), Metres(json.at(1))}, {Metres(json.at(2)), Metres(json.at(3))}};
}

Json PlanJson(const FloorPlan& plan) {
    // Corners are written flat, x then y, so three corners make six numbers.
    Json floor = Json::array();
    for (const glm::vec2 corner : plan.floor) {
        floor.push_back(Cm(corner.x));
        floor.push_back(Cm(corner.y));
    }
    const auto boxes = [](const std::vector<FloorBox>& list) {
        Json json = Json::array();
        for (const FloorBox& box : list) {
            json.push_back(BoxJson(box));
        }
        return json;
    };
    Json rooms = Json::array();
    for (const Room& room : plan.rooms) {
        rooms.push_back({{"name", room.name}, {"box", BoxJson(room.box)}});
    }
    Json spots = Json::array();
    for (const HidingSpot& spot : plan.spots) {
        spots.push_back({{"name", spot.name}, {"at", {Cm(spot.at.x), Cm(spot.at.y)}}});
    }
    return {{"bounds", BoxJson(plan.bounds)},
            {"ground", boxes(plan.ground)},
            {"floor", floor},
            {"walls", boxes(plan.walls)},
            {"rooms", rooms},
            {"spots", spots}};
}

FloorPlan ReadPlan(const Json& json) {
    // A missing key or a value of the wrong type throws from here, and Parse turns that into its
    // error text.
    FloorPlan plan;
    plan.bounds = ReadBox(json.at("bounds"));
    const Json& floor = json.at("floor");
    // The step by two with the i + 1 test ignores a lone last number.
    for (size_t i = 0; i + 1 < floor.size(); i += 2) {
        plan.floor.emplace_back(Metres(floor[i]), Metres(floor[i + 1]));
    }
    for (auto [field, into] : {std::pair{"ground", &plan.ground}, std::pair{"walls", &plan.walls}}) {
        for (const Json& box : json.at(field)) {
            into->push_back(ReadBox(box));
        }
    }
    for (const Json& room : json.at("rooms")) {
        plan.rooms.push_back({room.at("name").get<std::string>(), ReadBox(room.at("box"))});
    }
    for (const Json& spot : json.at("spots")) {
        const Json& at = spot.at("at");
        plan.spots.push_back({spot.at("name").get<std::string>(), {Metres(at.at(0)), Metres(at.at(1))}});
    }
    return plan;
}

}  // namespace

// Sizes are rounded up so that a partly covered strip at the far side still has cells: at a
// quarter metre a cell, 10.1 m is 40.4 cells and becomes 41. A box with no extent still gets one
// cell.
HeatGrid::HeatGrid(FloorBox box)
    : box_(box),
      width_(std::max(1, static_cast<int>(std::ceil((box.max.x - box.min.x) / kCellMetres)))),
      height_(std::max(1, static_cast<int>(std::ceil((box.max.y - box.min.y) / kCellMetres)))),
      counts_(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0) {}

void HeatGrid::Add(glm::vec2 place) {
    // Rounds down instead of casting, because a cast would pull a place just outside the near
    // edge, at cell -0.4, into cell 0. Places outside the grid are dropped.
    const glm::vec2 cell = glm::floor((place - box_.min) / kCellMetres);
    if (cell.x >= 0 && cell.y >= 0 && cell.x < static_cast<float>(width_) &&
        cell.y < static_cast<float>(height_)) {
        // Cells are stored row by row: with a width of 40, cell (3, 2) is at 2 * 40 + 3 = 83.
        ++counts_[static_cast<size_t>(cell.y) * static_cast<size_t>(width_) + static_cast<size_t>(cell.x)];
    }
}

void HeatGrid::AddAll(const HeatGrid& other) {
    for (size_t i = 0; i < counts_.size() && i < other.counts_.size(); ++i) {
        counts_[i] += other.counts_[i];
    }
}

// The grids take their box from plan_, since `plan` has been moved from by then.
Tallies::Tallies(FloorPlan plan)
    : plan_(std::move(plan)), seen_(plan_.bounds), caught_(plan_.bounds), walks_(plan_.bounds) {
    // Naming the rooms now fixes their order to the plan's and keeps rooms where nothing happened
    // in the report, with kNoRoom last.
    for (const Room& room : plan_.rooms) {
        RoomNamed(room.name);
    }
    RoomNamed(kNoRoom);
    for (const HidingSpot& spot : plan_.spots) {
        // The bare lookup creates the entry at 0, so a spot nobody used is still listed.
        spotUses_[spot.name];
    }
}

void Tallies::Add(const RunRecord& record) {
    for (const glm::vec2 place : record.seenAt) {
        seen_.Add(place);
        ++RoomAt(place).seen;
    }
    for (const glm::vec2 place : record.caughtAt) {
        caught_.Add(place);
        ++RoomAt(place).caught;
    }
    // Walks go into the grid only; rooms keep no count of them.
    for (const glm::vec2 place : record.enemyWalks) {
        walks_.Add(place);
    }
    for (const std::string& spot : record.hidIn) {
        ++spotUses_[spot];
        // A record has only the spot's name, so the room comes from the spot's place in the plan.
        // A name the plan lacks is counted under kNoRoom, and still gets its own entry in
        // spotUses_.
        const auto known = std::find_if(plan_.spots.begin(), plan_.spots.end(),
                                        [&](const HidingSpot& s) { return s.name == spot; });
        ++(known == plan_.spots.end() ? RoomNamed(kNoRoom) : RoomAt(known->at)).hidden;
    }
    for (const std::string& teleport : record.escapedBy) {
        // Teleports share the map with hiding spots, but get no room count.
        ++spotUses_[teleport];
    }
}

engine::Status Tallies::AddAll(const Tallies& other) {
    // Checked before anything is added, so a refused merge leaves these tallies unchanged. Equal
    // plans also mean that the same cell index is the same place in both grids.
    if (!(other.plan_ == plan_)) {
        return engine::Status::Fail(
            "the reports are of different floor plans (another scene or version of it)");
    }
    seen_.AddAll(other.seen_);
    caught_.AddAll(other.caught_);
    walks_.AddAll(other.walks_);
    for (const RoomTally& room : other.rooms_) {
        // Rooms are matched by name, not position, as the two lists may differ in order. The
        // reference is good only until the next RoomNamed call, which may insert.
        RoomTally& mine = RoomNamed(room.room);
        mine.seen += room.seen;
        mine.caught += room.caught;
        mine.hidden += room.hidden;
    }
    for (const auto& [spot, uses] : other.spotUses_) {
        spotUses_[spot] += uses;
    }
    return engine::Status::Ok();
}

RoomTally& Tallies::RoomAt(glm::vec2 place) {
    return RoomNamed(plan_.RoomOf(place));
}

// The room's tally, made at the end of the list (before kNoRoom's) the first time it is named.
RoomTally& Tallies::RoomNamed(const std::string& name) {
    const auto found =
        std::find_if(rooms_.begin(), rooms_.end(), [&](const RoomTally& r) { return r.room == name; });
    if (found != rooms_.end()) {
        return *found;
    }
    // Inserting before the last entry keeps kNoRoom at the end: hall, kNoRoom plus attic becomes
    // hall, attic, kNoRoom.
    const bool noRoomLast = !rooms_.empty() && rooms_.back().room == kNoRoom;
    return *rooms_.insert(noRoomLast ? rooms_.end() - 1 : rooms_.end(), RoomTally{name});
}

std::string Tallies::ToJson() const {
    Json rooms = Json::array();
    for (const RoomTally& room : rooms_) {
        rooms.push_back(
            {{"room", room.room}, {"seen", room.seen}, {"caught", room.caught}, {"hidden", room.hidden}});
    }
    // Cell size, width and height are there for other readers of the file; Parse works them out
    // from the plan instead.
    const Json json = {
        {"plan", PlanJson(plan_)},
        {"grid",
         {{"cell_metres", HeatGrid::kCellMetres},
          {"width", seen_.width()},
          {"height", seen_.height()},
          {"seen", seen_.counts()},
          {"caught", caught_.counts()},
          {"walks", walks_.counts()}}},
        {"rooms", rooms},
        {"spot_uses", spotUses_},
    };
    return json.dump() + "\n";
}

std::optional<Tallies> Tallies::Parse(std::string_view text, std::string& error) {
    const Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        error = "not JSON";
        return std::nullopt;
    }
    try {
        FloorPlan plan = ReadPlan(json.at("plan"));
        const glm::vec2 size = plan.bounds.max - plan.bounds.min;
        // This has to come before the Tallies is made, because its constructor allocates the
        // grids: at a quarter metre a cell, 500 m a side is already 2000 by 2000 cells in each of
        // three.
        if (!(size.x > 0 && size.y > 0 && size.x <= kLargestPlanMetres && size.y <= kLargestPlanMetres)) {
            error = "its floor plan is not a box of up to " + std::to_string(int(kLargestPlanMetres)) +
                    " m a side";
            return std::nullopt;
        }
        Tallies tallies(std::move(plan));
        const Json& grid = json.at("grid");
        for (auto [field, into] : {std::pair{"seen", &tallies.seen_}, std::pair{"caught", &tallies.caught_},
                                   std::pair{"walks", &tallies.walks_}}) {
            std::vector<uint32_t> counts = grid.at(field).get<std::vector<uint32_t>>();
            // HeatGrid::Add checks a place against width and height, not against the length of
            // this list, so a shorter list would be indexed past its end.
            if (counts.size() != into->counts().size()) {
                error = std::string("its ") + field + " grid is not the size of its floor plan";
                return std::nullopt;
            }
            into->counts() = std::move(counts);
        }
        for (const Json& room : json.at("rooms")) {
            // The plan's rooms already exist, so this mostly finds them; any other name in the
            // file is added. Counts are set, not summed, so a room listed twice keeps the last
            // figures.
            RoomTally& tally = tallies.RoomNamed(room.at("room").get<std::string>());
            tally.seen = room.at("seen").get<uint64_t>();
            tally.caught = room.at("caught").get<uint64_t>();
            tally.hidden = room.at("hidden").get<uint64_t>();
        }
        // Replaces the zero entries made from the plan, so the spots listed are those of the file.
        tallies.spotUses_ = json.at("spot_uses").get<std::map<std::string, uint64_t>>();
        return tallies;
    } catch (const Json::exception& fault) {
        error = fault.what();
        return std::nullopt;
    }
}

}  // namespace app::playtest
