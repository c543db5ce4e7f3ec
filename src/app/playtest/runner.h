// Plays bot runs, each a process of the hideout executable of its own (the game's single-instance slots and
// class-wide values are process-wide, so runs never share them), a number of them at a time, each within a
// limit of wall time.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/playtest/run_record.h"

namespace app::playtest {

struct RunOrder {
    std::filesystem::path executable;
    std::vector<std::string> arguments;  // every run's, before its own --seed and --run-report
    std::vector<uint32_t> seeds;
    unsigned jobs = 1;
    double wallSeconds = 60;
    std::filesystem::path recordFolder;  // where each run writes its record, removed as it is read
};

// How one run ended: its record, or why it has none (it crashed or timed out).
struct RunEnd {
    uint32_t seed = 0;
    std::optional<RunRecord> record;
    const char* unplayed = nullptr;  // "crashed" or "timed out" when there is no record
    std::string why;                 // for those: "killed by signal 11", "exit code 1", ...
};

// Calls `ended` for each run as it ends, in the order they end, and `tick` after each wait: when runs have
// ended, and at least once a second meanwhile.
void PlayRuns(const RunOrder& order, const std::function<void(RunEnd)>& ended,
              const std::function<void()>& tick);

}  // namespace app::playtest
