// A playtest report: one row per run, the tallies of where things happened, and the files they are written
// as (runs.csv, first_catch.csv, summary.json, rooms.csv, spots.csv, tallies.json, heatmap.png, report.md).
// The same runs give the same bytes in every file, whatever order the runs ended in.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/playtest/baseline.h"
#include "app/playtest/seeds.h"
#include "app/playtest/tallies.h"
#include "engine/status.h"

namespace app::playtest {

struct RunRecord;

// How a run ended, in the report's order: the game's own outcomes, then the two the playtest gives a run
// that did not end in the game.
inline constexpr const char* kOutcomes[] = {"finished",   "game over", "gave up",
                                            "time is up", "crashed",   "timed out"};
inline constexpr const char* kCrashed = "crashed";
inline constexpr const char* kTimedOut = "timed out";

// One row of runs.csv. A run that crashed or timed out has only its seed and outcome.
struct RunRow {
    uint32_t seed = 0;
    std::string outcome;
    bool played = false;  // it ended in the game, with the figures below
    double gameSeconds = 0;
    int catches = 0;
    bool secondChance = false;
    int hides = 0;
    int seen = 0;
    int notebooks = 0;
    int locks = 0;
    bool board = false;
    std::optional<double> firstCatchSeconds;  // in first_catch.csv, beside runs.csv

    static RunRow Played(uint32_t seed, const RunRecord& record);
    static RunRow Unplayed(uint32_t seed, const char* outcome);
};

// What the runs were asked to do; reports merge only when theirs are the same.
struct PlaytestSettings {
    std::string scene;
    std::string bot;
    float difficulty = 1;
    float seconds = 0;  // each run's limit of game time

    bool operator==(const PlaytestSettings&) const = default;
};

// A previous report's figures and the change in win rate since.
struct Comparison {
    std::filesystem::path folder;
    uint64_t runs = 0;
    WinRate winRate;
    std::optional<double> medianSeconds;
    std::optional<double> p90Seconds;
    double catchesPerRun = 0;
};

struct Report {
    PlaytestSettings settings;
    std::string seeds;           // "A-B" of the command line, or the merged reports' seeds
    std::optional<Shard> shard;  // the share of the seeds this report played, when it is one shard
    std::vector<RunRow> rows;
    Tallies tallies;
    std::optional<Comparison> baseline;

    void Add(RunRow row, const RunRecord* record);
    WinRate winRate() const;
    // Reads the summary of the report in `folder` as a baseline to compare with.
    static std::optional<Comparison> ReadBaseline(const std::filesystem::path& folder, std::string& error);
};

// Writes every file of the report into `folder`, rows by seed.
engine::Status WriteReport(Report& report, const std::filesystem::path& folder);
// Reads a report written by WriteReport, for merging; nothing, with `error` saying why, when it is not one.
std::optional<Report> ReadReport(const std::filesystem::path& folder, std::string& error);

// The names of the files a report folder holds.
extern const std::vector<std::string> kReportFiles;

}  // namespace app::playtest
