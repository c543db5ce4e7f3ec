// The CPU side of drawing the shipped level, as the window draws it before it talks to the GPU: the bot
// plays the level on fixed 60 Hz frames and each frame's draw list is built for the view through the
// camera the window would show, at 1280 × 720. The time is the building alone; the counters are per frame:
// draw calls as the window submits the list, batches, instances, renderers left out by the view, lights,
// and the heap allocations of the building (none once its buffers have grown).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "app/bot/bot.h"
#include "app/hands.h"
#include "app/window/draw_list.h"
#include "app/window/node_poses.h"
#include "bench_house.h"
#include "engine/media/camera.h"
#include "heap_count.h"

namespace {

const std::filesystem::path kData = HIDEOUT_DATA_DIR;
constexpr float kAspect = 1280.0f / 720.0f;
constexpr int kWarmFrames = 120;

// The view of the full-screen camera enabled last, as the window picks it; the overview without one.
app::ViewPoint ViewOf(engine::Scene& scene, const app::NodePoses& poses) {
    const engine::Camera* shown = nullptr;
    for (const engine::Ref<engine::Camera>& camera : engine::Camera::enabledCameras()) {
        if (camera && &camera->object().scene() == &scene && camera->fullScreen()) {
            shown = camera.get();
        }
    }
    return shown ? app::ViewThrough(*shown, poses.Interpolated(shown->object().node(), 1), kAspect)
                 : app::Overview(scene, kAspect);
}

void BM_LevelDrawList(benchmark::State& state) {
    bench::LogCount log;
    engine::World world(1);
    bench::PrepareWorld(world, log);
    world.SetDataFolder(kData);
    if (engine::Status loaded = world.LoadScene(kData / "scenes" / "level.json"); !loaded.ok()) {
        state.SkipWithError(loaded.message().c_str());
        return;
    }
    app::Hands hands;
    const std::unique_ptr<app::Driver> bot =
        app::MakeBot(app::BotMode::Win, [](const std::string&) {}, hands);
    app::NodePoses poses;
    app::DrawList list;
    const auto frame = [&] {
        bot->Think(world);
        world.Step(bench::kFrame);
        poses.Record(world.scene());
    };
    for (int i = 0; i < kWarmFrames; ++i) {
        frame();
        list.Build(world.scene(), ViewOf(world.scene(), poses), poses, 1);
    }
    double drawCalls = 0, batches = 0, instances = 0, culled = 0, lights = 0, allocations = 0;
    for (auto _ : state) {
        frame();
        const app::ViewPoint view = ViewOf(world.scene(), poses);
        const size_t allocationsBefore = bench::allocations;
        const auto begin = std::chrono::steady_clock::now();
        list.Build(world.scene(), view, poses, 1);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
        allocations += static_cast<double>(bench::allocations - allocationsBefore);
        drawCalls += list.drawCalls();
        batches += static_cast<double>(list.batches().size() + list.shadowBatches().size());
        instances += static_cast<double>(list.instances().size());
        culled += list.culled();
        lights += static_cast<double>(list.lights().size());
    }
    const auto perFrame = [](double sum) {
        return benchmark::Counter(sum, benchmark::Counter::kAvgIterations);
    };
    state.counters["draw_calls"] = perFrame(drawCalls);
    state.counters["batches"] = perFrame(batches);
    state.counters["instances"] = perFrame(instances);
    state.counters["culled"] = perFrame(culled);
    state.counters["lights"] = perFrame(lights);
    state.counters["allocations"] = perFrame(allocations);
}
// Half a minute of the bot's play.
BENCHMARK(BM_LevelDrawList)->UseManualTime()->Iterations(1800)->Unit(benchmark::kMicrosecond);

}  // namespace
