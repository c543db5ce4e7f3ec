// A playtest of the shipped level as `hideout --playtest --seeds 1-40` plays it, each run a process of the
// built hideout: one run at a time, then one per core. The figure is runs per wall second; the ratio of the
// two is what playing on every core gains on this machine (which other work may share). And the naive
// bot's first catches, the level's figure for a first-time player.
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "app/options.h"
#include "app/playtest/playtest.h"
#include "register_all_types.h"

namespace {

const std::filesystem::path kLevel = std::filesystem::path(HIDEOUT_DATA_DIR) / "scenes" / "level.json";
constexpr int kRuns = 40;

void BM_Playtest(benchmark::State& state) {
    static const bool registered = (hideout::RegisterAllTypes(), true);
    static_cast<void>(registered);
    const unsigned jobs = state.range(0) > 0 ? static_cast<unsigned>(state.range(0))
                                             : std::max(1u, std::thread::hardware_concurrency());
    const std::filesystem::path report =
        std::filesystem::temp_directory_path() / ("hideout-playtest-bench-" + std::to_string(getpid()));
    std::string error;
    const std::optional<app::Options> options =
        app::ParseOptions({"--playtest", "--seeds", "1-" + std::to_string(kRuns), "--jobs",
                           std::to_string(jobs), "--report", report.string(), "--scene", kLevel.string()},
                          error);
    double wall = 0;
    for (auto _ : state) {
        std::ostringstream out, errors;
        const auto begin = std::chrono::steady_clock::now();
        if (app::playtest::RunPlaytest(*options, HIDEOUT_EXECUTABLE, out, errors, false) != 0) {
            state.SkipWithError(errors.str().c_str());
            break;
        }
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    }
    std::filesystem::remove_all(report);
    state.counters["runs_per_wall_s"] =
        static_cast<double>(kRuns) * static_cast<double>(state.iterations()) / wall;
    state.counters["jobs"] = jobs;
}
// A first-time player's first minute: `--bot naive` over seeds 1-100 at each difficulty, and how long the
// runs lasted until their first catch (report.cpp: a run never caught counts as longer than any, so the
// median may be none).
void BM_NaiveFirstCatch(benchmark::State& state) {
    static const bool registered = (hideout::RegisterAllTypes(), true);
    static_cast<void>(registered);
    const char* const difficulties[] = {"0.5", "1", "1.5"};
    const std::string difficulty = difficulties[state.range(0)];
    const std::filesystem::path report =
        std::filesystem::temp_directory_path() / ("hideout-naive-bench-" + std::to_string(getpid()));
    std::string error;
    const std::optional<app::Options> options =
        app::ParseOptions({"--playtest", "--seeds", "1-100", "--bot", "naive", "--difficulty", difficulty,
                           "--report", report.string(), "--scene", kLevel.string()},
                          error);
    for (auto _ : state) {
        std::ostringstream out, errors;
        if (app::playtest::RunPlaytest(*options, HIDEOUT_EXECUTABLE, out, errors, false) != 0) {
            state.SkipWithError(errors.str().c_str());
            return;
        }
    }
    std::ifstream in(report / "summary.json");
    const auto summary = nlohmann::json::parse(in, nullptr, false);
    std::filesystem::remove_all(report);
    if (summary.is_discarded()) {
        state.SkipWithError("the playtest wrote no summary");
        return;
    }
    const auto& firstCatch = summary.at("first_catch_seconds");
    state.counters["median_first_catch_s"] =
        firstCatch.at("median").is_null() ? -1.0 : firstCatch.at("median").get<double>();
    state.counters["survived_first_minute_pct"] = firstCatch.at("survived_first_minute").get<double>();
    state.counters["never_caught_pct"] = firstCatch.at("never_caught").get<double>();
}
BENCHMARK(BM_NaiveFirstCatch)
    ->ArgName("difficulty_easy_normal_hard")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

// 0: one run per core.
BENCHMARK(BM_Playtest)
    ->ArgName("jobs")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

}  // namespace
