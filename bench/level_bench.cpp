// A whole run of the shipped level (data/scenes/level.json) as `hideout --headless --bot win` plays it: the
// scene loaded, then the bot playing on fixed 60 Hz frames until it finishes, gives up or two game minutes
// are over. One run per seed; the iteration time is the load and the run together.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "app/bot/bot.h"
#include "app/headless.h"
#include "app/timeline.h"
#include "bench_house.h"

namespace {

const std::filesystem::path kData = HIDEOUT_DATA_DIR;
const std::filesystem::path kLevel = kData / "scenes" / "level.json";
constexpr float kGameSeconds = 120;

void BM_LevelRun(benchmark::State& state) {
    const auto seed = static_cast<uint32_t>(state.range(0));
    double frames = 0;
    double runSeconds = 0;
    size_t timelineLines = 0;
    std::string outcome;
    for (auto _ : state) {
        bench::LogCount log;  // before the world, which may log while it goes
        engine::World world(seed);
        bench::PrepareWorld(world, log);
        world.SetDataFolder(kData);
        if (engine::Status loaded = world.LoadScene(kLevel); !loaded.ok()) {
            state.SkipWithError(loaded.message().c_str());
            return;
        }
        const auto begin = std::chrono::steady_clock::now();
        const auto count = [&](const std::string&) { ++timelineLines; };
        app::Timeline timeline(count);
        app::Hands hands;
        app::Bot bot(app::BotMode::Win, count, hands);
        app::RunFrames(world, &bot, timeline, kGameSeconds, bench::kFrame, [] {});
        outcome = bot.ended() ? bot.ended() : "time is up";
        runSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        frames += static_cast<double>(world.time().frameCount);
    }
    state.counters["frames_per_wall_s"] = frames / runSeconds;
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
    state.counters["timeline_lines"] =
        benchmark::Counter(static_cast<double>(timelineLines), benchmark::Counter::kAvgIterations);
    state.SetLabel(outcome);
}
BENCHMARK(BM_LevelRun)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace
