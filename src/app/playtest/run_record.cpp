/*
 * Builds the record of one run and carries it between processes as a line of JSON. A RunRecorder
 * gathers events through Hear and enemy positions through a frame-end handler, both into record_,
 * and Finish adds the outcome and writes the file. RunRecordJson and ParseRunRecord are the two
 * directions of the same format, so a field changed in one must change in the other.
 */
#include "app/playtest/run_record.h"

#include <cmath>
#include <fstream>
#include <ostream>

#include <nlohmann/json.hpp>

#include "agent/mindrels.h"
#include "engine/engine.h"
#include "engine/printable_text.h"

namespace app::playtest {

namespace {

using Json = nlohmann::ordered_json;

// Centimetres are finer than any mark on the map, and keep a record short.
double Centimetres(float metres) {
    // The rounding is done in double so that the JSON stays short: 1.23456 is written as 1.23,
    // where a float of 1.23 widened afterwards would print many more digits.
    return std::round(static_cast<double>(metres) * 100.0) / 100.0;
}

Json Places(const std::vector<glm::vec2>& places) {
    Json list = Json::array();
    for (const glm::vec2 place : places) {
        list.push_back({Centimetres(place.x), Centimetres(place.y)});
    }
    return list;
}

std::vector<glm::vec2> ReadPlaces(const Json& list) {
    std::vector<glm::vec2> places;
    for (const Json& place : list) {
        // A place with fewer than two numbers makes at() throw, which ParseRunRecord turns into no
        // record.
        places.emplace_back(place.at(0).get<float>(), place.at(1).get<float>());
    }
    return places;
}

// The whole number after `prefix` up to `end` in `text`: "lock opened 2 (1/3)" with "(" and "/" gives 1.
int NumberBetween(std::string_view text, std::string_view prefix, char end) {
    const size_t from = text.find(prefix);
    if (from == std::string_view::npos) {
        return 0;
    }
    const std::string_view rest = text.substr(from + prefix.size());
    // Without `end` in the rest, find gives npos and substr keeps all of it. atoi stops at the
    // first character that is not a digit, and gives 0 when there is no number.
    return std::atoi(std::string(rest.substr(0, rest.find(end))).c_str());
}

}  // namespace

std::string RunRecordJson(const RunRecord& record) {
    // Times are rounded to milliseconds, so 12.34567 is written as 12.346. A run without a catch
    // still has its first_catch_seconds key, set to null, because the parser requires every key.
    const Json json = {
        {"outcome", record.outcome},
        {"game_seconds", std::round(record.gameSeconds * 1000.0) / 1000.0},
        {"catches", record.catches},
        {"second_chance", record.secondChance},
        {"hides", record.hides},
        {"seen", record.seen},
        {"notebooks", record.notebooks},
        {"locks", record.locks},
        {"board", record.board},
        {"first_catch_seconds",
         record.firstCatchSeconds ? Json(std::round(*record.firstCatchSeconds * 1000.0) / 1000.0) : Json()},
        {"seen_at", Places(record.seenAt)},
        {"caught_at", Places(record.caughtAt)},
        {"hid_in", record.hidIn},
        {"escaped_by", record.escapedBy},
        {"enemy_walks", Places(record.enemyWalks)},
    };
    return json.dump() + "\n";
}

std::optional<RunRecord> ParseRunRecord(std::string_view text) {
    // With exceptions turned off here, malformed text comes back as a discarded value; the try
    // block below is for valid JSON with a missing key or a value of the wrong type.
    const Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        return std::nullopt;
    }
    try {
        RunRecord record;
        record.outcome = json.at("outcome").get<std::string>();
        record.gameSeconds = json.at("game_seconds").get<double>();
        record.catches = json.at("catches").get<int>();
        record.secondChance = json.at("second_chance").get<bool>();
        record.hides = json.at("hides").get<int>();
        record.seen = json.at("seen").get<int>();
        record.notebooks = json.at("notebooks").get<int>();
        record.locks = json.at("locks").get<int>();
        record.board = json.at("board").get<bool>();
        if (const Json& first = json.at("first_catch_seconds"); !first.is_null()) {
            record.firstCatchSeconds = first.get<double>();
        }
        record.seenAt = ReadPlaces(json.at("seen_at"));
        record.caughtAt = ReadPlaces(json.at("caught_at"));
        record.hidIn = json.at("hid_in").get<std::vector<std::string>>();
        record.escapedBy = json.at("escaped_by").get<std::vector<std::string>>();
        record.enemyWalks = ReadPlaces(json.at("enemy_walks"));
        return record;
    } catch (const Json::exception&) {
        return std::nullopt;
    }
}

RunRecorder::RunRecorder(engine::World& world, std::filesystem::path file)
    : world_(world), file_(std::move(file)) {
    // Without a file no handler is added, so an ordinary run pays nothing for sampling.
    if (file_.empty()) {
        return;
    }
    // The handler keeps `this`, so the recorder must stay at the same address, and alive, for as
    // long as the world ends frames.
    world_.frameEnded().Add([this](engine::World& ended) {
        if (ended.time().frameCount % kWalkFrames == 0) {
            SampleEnemies();
        }
    });
}

void RunRecorder::Hear(std::string_view line) {
    if (file_.empty()) {
        return;
    }
    // The stamp is cut off at the first "] ", so "[    4.633] seen by Stalker" becomes "seen by
    // Stalker"; a line without a stamp is matched whole.
    const size_t stamp = line.find("] ");
    const std::string_view event = stamp == std::string_view::npos ? line : line.substr(stamp + 2);
    if (event.starts_with("seen by ")) {
        ++record_.seen;
        record_.seenAt.push_back(PlayerPlace());
    } else if (event == "caught") {
        ++record_.catches;
        record_.caughtAt.push_back(PlayerPlace());
        // Only the first catch sets the time, counted from the latest scene or restart line: a
        // level begun at 12.5 with a catch at 40 gives 27.5. Later catches only add to the count
        // and the places.
        if (!record_.firstCatchSeconds) {
            record_.firstCatchSeconds = world_.time().gameTime - sceneStartedAt_;
        }
    } else if (event.starts_with("scene: ") || event.starts_with("restart: ")) {
        // Moving the start on restarts too keeps time spent in earlier attempts out of the first
        // catch's figure.
        sceneStartedAt_ = world_.time().gameTime;
    } else if (event.starts_with("hid: ")) {
        ++record_.hides;
        record_.hidIn.emplace_back(event.substr(5));
    } else if (event.starts_with("escaped: ")) {
        record_.escapedBy.emplace_back(event.substr(9));
    } else if (event == "reward: second chance") {
        record_.secondChance = true;
    } else if (event.starts_with("notebook found ")) {
        // The line carries a running total, so it is assigned, not added: "notebook found 3/5"
        // sets 3. The locks below work alike, from the count in brackets.
        record_.notebooks = NumberBetween(event, "found ", '/');
    } else if (event.starts_with("lock opened ")) {
        record_.locks = NumberBetween(event, "(", '/');
    } else if (event == "board answered") {
        record_.board = true;
    }
}

bool RunRecorder::Finish(const char* outcome, std::ostream& errors) {
    if (file_.empty()) {
        return true;
    }
    record_.outcome = outcome;
    record_.gameSeconds = world_.time().gameTime;
    std::ofstream out(file_, std::ios::binary | std::ios::trunc);
    out << RunRecordJson(record_);
    // Closing flushes the buffer, so the one check after it covers a failed open, write or flush.
    out.close();
    if (!out) {
        errors << "hideout: could not write the run report \"" << engine::PrintableText(file_.string())
               << "\"\n";
        return false;
    }
    return true;
}

// The player is the object tagged "Player", in the level and in the agent sandbox alike.
glm::vec2 RunRecorder::PlayerPlace() const {
    // With no scene or no player the place is the origin, so seenAt and caughtAt still gain one
    // entry for each event counted.
    const engine::SceneObject* player = world_.hasScene() ? world_.scene().FindWithTag("Player") : nullptr;
    const glm::vec3 at = player ? player->node().position() : glm::vec3(0);
    return {at.x, at.z};
}

void RunRecorder::SampleEnemies() {
    if (!world_.hasScene()) {
        return;
    }
    std::vector<Mindrel::Mindrels*> enemies;
    world_.scene().FindObjectsOfType(enemies);
    // Each enemy adds its own entry, with no mark of which enemy or frame it came from: two
    // enemies over ten samples give twenty places.
    for (const Mindrel::Mindrels* enemy : enemies) {
        const glm::vec3 at = enemy->node().position();
        record_.enemyWalks.emplace_back(at.x, at.z);
    }
}

}  // namespace app::playtest
