// Memory per guard: live heap bytes of guards with their brains (brain, states, triggers, their objects and
// finders, the eye and the patrol's rotation helper) against bare bodies that only walk the mesh, counted by
// this program's own global operator new and delete. The navigation crowd and the physics world allocate
// through Detour's and Bullet's allocators (malloc), so their memory is outside the count. Also the time to
// build and wake the guards, which shows how scene set-up grows with their number, and the heap of a guard
// part by part (body, states, triggers, brain, waking, the first frame).
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <string>

#include "bench_house.h"
#include "heap_count.h"

namespace {

using Stopwatch = std::chrono::steady_clock;

// The parts of a guard's heap, in the order they are made: AddGuard's parts, then the first frame, where
// the brains start and enter their first state.
constexpr std::array<const char*, 6> kPartNames = {"body", "states", "triggers", "brain", "wake", "start"};

struct Built {
    double bytes = 0;
    double seconds = 0;
    std::array<double, kPartNames.size()> parts{};
};

// Builds `count` guards (with brains of that shape, or bare bodies) into a baked house with the player in
// the vault and runs the first frame, where the brains start; returns the heap bytes that added, part by
// part, and the time it took.
Built BuildGuards(int count, bool withBrains, const bench::GuardShape& shape = {}) {
    bench::LogCount log;  // before the world, which may log while it goes
    engine::World world;
    bench::PrepareWorld(world, log);
    engine::Scene& scene = world.NewScene("Guard House");
    bench::BuildBakedHouse(scene);
    engine::SceneObject& player = bench::AddPlayer(scene, bench::Vault().centre());
    auto& receiver = *player.GetComponent<app::AttackReceiver>();
    const std::vector<bench::GuardPlace> places = bench::SpreadGuards(count);
    // The patrol rounds belong to the house (all guards share them): made before the count.
    const std::vector<engine::Node*> groups = bench::AddPatrolGroups(scene);
    world.Step(bench::kFrame);

    Built built;
    const size_t before = bench::liveBytes;
    size_t partBegin = bench::liveBytes;
    const bench::PartDone done = [&](bench::GuardPart part) {
        built.parts[static_cast<size_t>(part)] +=
            static_cast<double>(bench::liveBytes) - static_cast<double>(partBegin);
        partBegin = bench::liveBytes;
    };
    const Stopwatch::time_point begin = Stopwatch::now();
    for (const bench::GuardPlace& place : places) {
        if (withBrains) {
            bench::AddGuard(scene, place, *groups[static_cast<size_t>(place.round)], receiver, false, shape,
                            done);
        } else {
            bench::AddBody(scene, place).SetActive(true);
        }
    }
    world.Step(bench::kFrame);
    built.seconds = std::chrono::duration<double>(Stopwatch::now() - begin).count();
    built.parts.back() = static_cast<double>(bench::liveBytes) - static_cast<double>(partBegin);
    built.bytes = static_cast<double>(bench::liveBytes) - static_cast<double>(before);
    return built;
}

void MeasureGuards(benchmark::State& state, const bench::GuardShape& shape) {
    const auto count = static_cast<int>(state.range(0));
    Built guards;
    Built bodies;
    for (auto _ : state) {
        guards = BuildGuards(count, true, shape);
        bodies = BuildGuards(count, false);
    }
    state.counters["guard_bytes"] = guards.bytes / count;
    state.counters["body_bytes"] = bodies.bytes / count;
    state.counters["brain_bytes"] = (guards.bytes - bodies.bytes) / count;
    state.counters["build_us"] = guards.seconds * 1e6 / count;
    for (size_t i = 0; i < kPartNames.size(); ++i) {
        state.counters[std::string(kPartNames[i]) + "_part_bytes"] = guards.parts[i] / count;
    }
}
void BM_GuardMemory(benchmark::State& state) {
    MeasureGuards(state, {});
}
BENCHMARK(BM_GuardMemory)
    ->RangeMultiplier(10)
    ->Range(100, 10000)
    ->ArgName("agents")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The same guards without one of the package's rules, to show what that rule costs per guard.
void BM_GuardMemoryWithout(benchmark::State& state, bench::GuardShape shape) {
    MeasureGuards(state, shape);
}
void OneCount(benchmark::internal::Benchmark* benchmark) {
    benchmark->Arg(1000)->ArgName("agents")->Iterations(1)->Unit(benchmark::kMillisecond);
}
BENCHMARK_CAPTURE(BM_GuardMemoryWithout, holders, bench::GuardShape{.holders = false})->Apply(OneCount);
BENCHMARK_CAPTURE(BM_GuardMemoryWithout, eye_node, bench::GuardShape{.eyeNode = false})->Apply(OneCount);

}  // namespace
