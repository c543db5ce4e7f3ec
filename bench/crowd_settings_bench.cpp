// The navigation crowd's own settings: what each costs per agent per frame and what it changes in how the
// agents move. 1,000 and 4,000 agents in the benchmarks' house (the same spread as the guards'), each walking
// at the seeking speed from its room to a random point of the room five further along the round, so that
// streams cross in the doorways. No brains: the frame is the navigation step and little else. The house's
// 400 m² hold about 600 agents side by side, so at those counts every agent touches others whatever the
// settings; 250 agents show what the settings change in a crowd that has room to keep apart.
//
// Each setting runs beside a house with the current settings, in alternating blocks of the same frames (as
// the agent benchmark runs brains beside the plain loop), so a busy moment of a shared machine falls on both;
// the cost is given as the median of the blocks' ratios to the current settings, with its spread, and the
// current settings against themselves show the noise floor. Both houses simulate the same frames from the
// same seed, so the movement figures are exact and repeatable.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <random>
#include <unordered_map>
#include <vector>

#include "bench_house.h"

namespace {

using Stopwatch = std::chrono::steady_clock;

constexpr int kBlocks = 10;
constexpr int kFramesPerBlock = 30;  // 10 blocks: 5 s of game, time to cross two rooms at the seeking speed
constexpr float kRoomInset = 0.7f;
constexpr int kRoomsAhead = 5;
constexpr float kArrivedDistance = 1;   // m from the destination
constexpr float kStuckDistance = 0.3f;  // m moved over the last second, when not arrived
constexpr int kStuckFrames = 60;

struct Destination {
    engine::Ref<engine::NavMeshAgent> agent;
    glm::vec3 point;
};

class CrowdHouse {
public:
    CrowdHouse(int count, const engine::NavCrowdSettings& crowd) {
        bench::PrepareWorld(world, log);
        engine::Scene& scene = world.NewScene("Crowd House");
        bench::BuildHouse(scene);
        engine::NavBakeSettings settings;
        settings.crowd = crowd;
        if (engine::Status baked = scene.navigation().Bake(settings); !baked.ok()) {
            throw std::runtime_error("the house does not bake: " + baked.message());
        }
        const std::vector<bench::Room> rooms = bench::OpenRooms();
        std::mt19937 random(11);
        std::uniform_real_distribution<float> across(0, 1);
        for (const bench::GuardPlace& place : bench::SpreadGuards(count)) {
            engine::SceneObject& body = bench::AddBody(scene, place);
            body.SetActive(true);
            auto& agent = *body.GetComponent<engine::NavMeshAgent>();
            agent.speed = bench::kSeekSpeed;
            const bench::Room& room = rooms[static_cast<size_t>(place.round + kRoomsAhead) % rooms.size()];
            const glm::vec3 point = room.Point(across(random), across(random), kRoomInset);
            agent.SetDestination(point);
            walkers.push_back({agent, point});
        }
    }

    // Seconds of wall time for `frames` frames.
    double Run(int frames) {
        world.Step(bench::kFrame);  // untimed: brings the house back into the caches after the other's turn
        const Stopwatch::time_point begin = Stopwatch::now();
        for (int i = 0; i < frames; ++i) {
            world.Step(bench::kFrame);
        }
        return std::chrono::duration<double>(Stopwatch::now() - begin).count();
    }

    std::vector<glm::vec3> Positions() const {
        std::vector<glm::vec3> positions;
        for (const Destination& walker : walkers) {
            positions.push_back(walker.agent->node().position());
        }
        return positions;
    }

    bench::LogCount log;
    std::vector<Destination> walkers;
    // Declared last, so that it goes first: its log sink points at the count above.
    engine::World world;
};

// The distance from each point to its nearest other, found through a grid of cells `reach` wide; `reach`
// where none is nearer.
std::vector<float> NearestNeighbours(const std::vector<glm::vec3>& points, float reach) {
    const auto cell = [reach](float v) { return static_cast<long long>(std::floor(v / reach)); };
    const auto key = [](long long x, long long z) { return x * 1000003LL + z; };
    std::unordered_map<long long, std::vector<size_t>> grid;
    for (size_t i = 0; i < points.size(); ++i) {
        grid[key(cell(points[i].x), cell(points[i].z))].push_back(i);
    }
    std::vector<float> nearest(points.size(), reach);
    for (size_t i = 0; i < points.size(); ++i) {
        const long long x = cell(points[i].x);
        const long long z = cell(points[i].z);
        for (long long dx = -1; dx <= 1; ++dx) {
            for (long long dz = -1; dz <= 1; ++dz) {
                const auto found = grid.find(key(x + dx, z + dz));
                if (found == grid.end()) {
                    continue;
                }
                for (size_t j : found->second) {
                    if (j != i) {
                        const glm::vec2 apart(points[i].x - points[j].x, points[i].z - points[j].z);
                        nearest[i] = std::min(nearest[i], glm::length(apart));
                    }
                }
            }
        }
    }
    return nearest;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Where the agents stand after the run: how far from their destinations, how many there, how many stuck
// on the way, how close to each other.
void CountMovement(benchmark::State& state, const CrowdHouse& house,
                   const std::vector<glm::vec3>& secondAgo) {
    const std::vector<glm::vec3> now = house.Positions();
    const float diameter = 2 * 0.4f;  // bench::AddBody's radius
    const std::vector<float> nearest = NearestNeighbours(now, diameter);
    double distance = 0;
    double arrived = 0;
    double stuck = 0;
    double touching = 0;
    double deep = 0;
    for (size_t i = 0; i < now.size(); ++i) {
        const glm::vec3 to = house.walkers[i].point - now[i];
        const float left = glm::length(glm::vec2(to.x, to.z));
        distance += left;
        const bool there = left < kArrivedDistance;
        arrived += there;
        stuck += !there && glm::distance(now[i], secondAgo[i]) < kStuckDistance;
        touching += nearest[i] < diameter;
        deep += nearest[i] < diameter / 2;
    }
    const double each = 100.0 / static_cast<double>(now.size());
    state.counters["distance_m"] = distance / static_cast<double>(now.size());
    state.counters["arrived_pct"] = arrived * each;
    state.counters["stuck_pct"] = stuck * each;
    state.counters["touching_pct"] = touching * each;  // nearer another agent than two radii
    state.counters["deep_pct"] = deep * each;          // nearer than one radius: overlapping by half
}

void BM_Crowd(benchmark::State& state, engine::NavCrowdSettings settings) {
    const auto count = static_cast<int>(state.range(0));
    CrowdHouse tried(count, settings);
    CrowdHouse current(count, {});
    std::vector<double> triedUs;
    std::vector<double> currentUs;
    std::vector<double> ratios;
    std::vector<glm::vec3> secondAgo;
    const double perAgentFrame = 1e6 / (static_cast<double>(kFramesPerBlock) * count);
    for (auto _ : state) {
        const bool triedFirst = triedUs.size() % 2 == 0;
        const double first = (triedFirst ? tried : current).Run(kFramesPerBlock) * perAgentFrame;
        const double second = (triedFirst ? current : tried).Run(kFramesPerBlock) * perAgentFrame;
        triedUs.push_back(triedFirst ? first : second);
        currentUs.push_back(triedFirst ? second : first);
        ratios.push_back(triedUs.back() / currentUs.back());
        if (triedUs.size() == kBlocks - kStuckFrames / kFramesPerBlock) {
            secondAgo = tried.Positions();
        }
    }
    state.counters["us_per_agent"] = Median(triedUs);
    state.counters["current_us"] = Median(currentUs);
    state.counters["ratio"] = Median(ratios);
    state.counters["ratio_min"] = *std::min_element(ratios.begin(), ratios.end());
    state.counters["ratio_max"] = *std::max_element(ratios.begin(), ratios.end());
    CountMovement(state, tried, secondAgo);
    state.counters["warnings"] = static_cast<double>(tried.log.problems + current.log.problems);
}

engine::NavCrowdSettings With(void (*change)(engine::NavCrowdSettings&)) {
    engine::NavCrowdSettings settings;
    change(settings);
    return settings;
}

void Avoidance(engine::NavCrowdSettings& s, int divisions, int rings, int depth) {
    s.avoidanceDivisions = divisions;
    s.avoidanceRings = rings;
    s.avoidanceDepth = depth;
}

void Counts(benchmark::internal::Benchmark* benchmark) {
    benchmark->Arg(250)->Arg(1000)->Arg(4000)->ArgName("agents")->Iterations(kBlocks)->UseRealTime()->Unit(
        benchmark::kMillisecond);
}

// Current: query range 12 radii, path optimisation range 30, both optimisations, avoidance 5 × 2 × 2.
BENCHMARK_CAPTURE(BM_Crowd, current, engine::NavCrowdSettings{})->Apply(Counts);
// Neighbours: DetourCrowd keeps the nearest six in range; the range also bounds the walls it collects.
BENCHMARK_CAPTURE(BM_Crowd, range_6, With([](auto& s) { s.collisionQueryRange = 6; })) -> Apply(Counts);
BENCHMARK_CAPTURE(BM_Crowd, range_3, With([](auto& s) { s.collisionQueryRange = 3; })) -> Apply(Counts);
// Avoidance quality: off, and DetourCrowd's demo presets low (5 × 2 × 1), good (7 × 2 × 3), high (7 × 3 × 3).
BENCHMARK_CAPTURE(BM_Crowd, avoidance_off, With([](auto& s) { s.obstacleAvoidance = false; }))
    -> Apply(Counts);
BENCHMARK_CAPTURE(BM_Crowd, avoidance_low, With([](auto& s) { Avoidance(s, 5, 2, 1); })) -> Apply(Counts);
BENCHMARK_CAPTURE(BM_Crowd, avoidance_good, With([](auto& s) { Avoidance(s, 7, 2, 3); })) -> Apply(Counts);
BENCHMARK_CAPTURE(BM_Crowd, avoidance_high, With([](auto& s) { Avoidance(s, 7, 3, 3); })) -> Apply(Counts);
// Path optimisation budget: without the per-frame sight shortcut, without the topology replan, neither,
// and the sight shortcut over half the range.
BENCHMARK_CAPTURE(BM_Crowd, no_visibility, With([](auto& s) { s.optimizeVisibility = false; }))
    -> Apply(Counts);
BENCHMARK_CAPTURE(BM_Crowd, no_topology, With([](auto& s) { s.optimizeTopology = false; })) -> Apply(Counts);
BENCHMARK_CAPTURE(BM_Crowd, no_optimisation, With([](auto& s) {
                      s.optimizeVisibility = false;
                      s.optimizeTopology = false;
                  })) -> Apply(Counts);
BENCHMARK_CAPTURE(BM_Crowd, optimise_15, With([](auto& s) { s.pathOptimizationRange = 15; }))
    -> Apply(Counts);

}  // namespace
