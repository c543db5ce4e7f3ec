// The headless sandbox (data/scenes/sandbox.json, a guard and a wanderer after the walking player): game
// seconds simulated per wall second on fixed 60 Hz frames, as the headless runner runs it, and the bake of
// its navigation mesh.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "bench_house.h"
#include "engine/scene_loader.h"

namespace {

const std::filesystem::path kData = HIDEOUT_DATA_DIR;
const std::filesystem::path kSandbox = kData / "scenes" / "sandbox.json";
constexpr float kGameSeconds = 60;

// Each iteration loads the scene afresh and times only the simulation.
void BM_SandboxHeadless(benchmark::State& state) {
    double gameSeconds = 0;
    double wallSeconds = 0;
    for (auto _ : state) {
        bench::LogCount log;  // before the world, which may log while it goes
        engine::World world;
        bench::PrepareWorld(world, log);
        world.SetDataFolder(kData);
        if (engine::Status loaded = world.LoadScene(kSandbox); !loaded.ok()) {
            state.SkipWithError(loaded.message().c_str());
            return;
        }
        const auto begin = std::chrono::steady_clock::now();
        world.RunFor(kGameSeconds, bench::kFrame);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        state.SetIterationTime(wall);
        gameSeconds += world.time().gameTime;
        wallSeconds += wall;
    }
    state.counters["game_s_per_wall_s"] = gameSeconds / wallSeconds;
}
BENCHMARK(BM_SandboxHeadless)->UseManualTime()->Unit(benchmark::kMillisecond);

// The scene's objects built but not woken, so that nothing but the mesh is made again.
void BM_SandboxBake(benchmark::State& state) {
    bench::LogCount log;  // before the world, which may log while it goes
    engine::World world;
    bench::PrepareWorld(world, log);
    world.SetDataFolder(kData);
    engine::Scene& scene = world.NewScene("Sandbox");
    engine::SceneBuild build;
    if (engine::Status built = engine::SceneLoader::Build(scene, kSandbox, build); !built.ok()) {
        state.SkipWithError(built.message().c_str());
        return;
    }
    for (auto _ : state) {
        if (!scene.navigation().Bake(build.navigation).ok()) {
            state.SkipWithError("the sandbox does not bake");
            return;
        }
    }
}
BENCHMARK(BM_SandboxBake)->Unit(benchmark::kMillisecond);

}  // namespace
