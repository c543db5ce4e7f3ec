// Navigation speed on a 20 x 20 m house of twelve rooms: baking its mesh, planning a path across it, and a
// crowd step of 100 agents walking between rooms.
#include <algorithm>
#include <array>
#include <stdexcept>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/engine.h"

namespace {

// The walls, doors, tables and room points below are all derived from these numbers, so they have
// to change together. The centres are the midpoints between neighbouring walls: -7.5 lies halfway
// between the outer wall at -10 and the column wall at -5.
constexpr float kHalf = 10;  // the house spans -10..10 on x and z
constexpr float kWallHeight = 2.5f;
constexpr float kWallThickness = 0.2f;
constexpr float kDoorWidth = 1.2f;
constexpr std::array<float, 3> kColumnWalls = {-5, 0, 5};            // x of the walls between room columns
constexpr std::array<float, 2> kRowWalls = {-10.0f / 3, 10.0f / 3};  // z of the walls between room rows
constexpr std::array<float, 4> kColumnCentres = {-7.5f, -2.5f, 2.5f, 7.5f};
constexpr std::array<float, 3> kRowCentres = {-20.0f / 3, 0, 20.0f / 3};

// `size` is the full extent, not half of it, and `center` is the middle of the box. The navigation
// flag has to be set before the scene is baked.
void StaticBox(engine::Scene& scene, glm::vec3 center, glm::vec3 size) {
    engine::SceneObject& object = scene.Create("Wall");
    object.node().SetPosition(center);
    object.AddComponent<engine::BoxCollider>().size = size;
    object.SetNavigationStatic(true);
}

// A wall along x (alongX) or z at `offset`, from -kHalf to kHalf, with a door centred at each of `doors`.
template <size_t N>
void WallWithDoors(engine::Scene& scene, bool alongX, float offset, const std::array<float, N>& doors) {
    // `from` is where the next solid piece starts; the lambda reads it by reference, so moving it
    // past each door is what leaves the gap. Doors must be in ascending order and more than a door
    // width apart, or a piece gets a negative length. With a first door at -7.5 the first piece
    // runs from -10 to -8.1 and the next starts at -6.9.
    float from = -kHalf;
    const auto segment = [&](float to) {
        const float middle = (from + to) / 2;
        const float length = to - from;
        StaticBox(
            scene,
            alongX ? glm::vec3(middle, kWallHeight / 2, offset) : glm::vec3(offset, kWallHeight / 2, middle),
            alongX ? glm::vec3(length, kWallHeight, kWallThickness)
                   : glm::vec3(kWallThickness, kWallHeight, length));
    };
    for (const float door : doors) {
        segment(door - kDoorWidth / 2);
        from = door + kDoorWidth / 2;
    }
    segment(kHalf);
}

void BuildHouse(engine::Scene& scene) {
    // One metre thick and centred at -0.5, so the floor's top is at y = 0, the height RoomPoints
    // uses.
    StaticBox(scene, {0, -0.5f, 0}, {2 * kHalf, 1, 2 * kHalf});
    for (const float side : {-kHalf, kHalf}) {
        StaticBox(scene, {side, kWallHeight / 2, 0}, {kWallThickness, kWallHeight, 2 * kHalf});
        StaticBox(scene, {0, kWallHeight / 2, side}, {2 * kHalf, kWallHeight, kWallThickness});
    }
    // Column walls run along z, so their doors sit at the row centres, clear of the crossings with
    // the row walls.
    for (const float x : kColumnWalls) {
        WallWithDoors(scene, false, x, kRowCentres);
    }
    for (const float z : kRowWalls) {
        WallWithDoors(scene, true, z, kColumnCentres);
    }
    // A table in every room: an obstacle the mesh goes around.
    for (const float x : kColumnCentres) {
        for (const float z : kRowCentres) {
            StaticBox(scene, {x + 1, 0.4f, z + 1}, {1.2f, 0.8f, 0.8f});
        }
    }
}

// Rows vary fastest, so the index is column * 3 + row, and counting from the back gives the room
// mirrored through the house's centre. The points are offset opposite to the tables, which keeps
// them off the obstacles.
std::vector<glm::vec3> RoomPoints() {
    std::vector<glm::vec3> points;
    for (const float x : kColumnCentres) {
        for (const float z : kRowCentres) {
            points.push_back({x - 1, 0, z - 1});
        }
    }
    return points;
}

// `world` must be declared before `scene`, whose initialiser calls it.
struct House {
    engine::World world;
    engine::Scene& scene = world.NewScene("House");
    House() {
        BuildHouse(scene);
        if (!scene.navigation().Bake({}).ok()) {
            throw std::runtime_error("the house does not bake");
        }
    }
};

void BM_BakeHouse(benchmark::State& state) {
    House house;
    for (auto _ : state) {
        benchmark::DoNotOptimize(house.scene.navigation().Bake({}).ok());
    }
}
BENCHMARK(BM_BakeHouse)->Unit(benchmark::kMillisecond);

void BM_PathAcrossHouse(benchmark::State& state) {
    House house;
    const std::vector<glm::vec3> rooms = RoomPoints();
    engine::NavMeshPath path;
    // An untimed trial, so that a house with blocked or missing doors reports an error instead of
    // a meaningless time.
    house.scene.navigation().CalculatePath(rooms.front(), rooms.back(), engine::kAllAreas, path);
    if (path.status != engine::NavMeshPathStatus::PathComplete || path.corners.size() < 4) {
        state.SkipWithError("no way through the house's doors");
        return;
    }
    size_t i = 0;
    for (auto _ : state) {
        // From a room to the one farthest from it, through several doors.
        const glm::vec3 from = rooms[i % rooms.size()];
        const glm::vec3 to = rooms[rooms.size() - 1 - i % rooms.size()];
        benchmark::DoNotOptimize(house.scene.navigation().CalculatePath(from, to, engine::kAllAreas, path));
        ++i;
    }
}
BENCHMARK(BM_PathAcrossHouse)->Unit(benchmark::kMicrosecond);

void BM_CrowdStep(benchmark::State& state) {
    House house;
    const std::vector<glm::vec3> rooms = RoomPoints();
    const int count = static_cast<int>(state.range(0));
    std::vector<engine::NavMeshAgent*> agents;
    for (int i = 0; i < count; ++i) {
        const glm::vec3 room = rooms[static_cast<size_t>(i) % rooms.size()];
        engine::SceneObject& object = house.scene.Create("Agent");
        // Agents sharing a room stand in rows of four, 0.7 m apart, just over the 0.6 m of two
        // radii. Agent 12 is back in room 0, one place along x; agent 48 starts the second row
        // there.
        object.node().SetPosition(
            room + glm::vec3(0.7f * static_cast<float>(i / 12 % 4), 0, 0.7f * static_cast<float>(i / 48)));
        auto& agent = object.AddComponent<engine::NavMeshAgent>();
        agent.radius = 0.3f;
        agents.push_back(&agent);
    }
    // The counter is shared and keeps running between calls: agent 0 in room 0 gets room 6, agent
    // 6 gets room 0.
    size_t next = rooms.size() / 2;  // each sets off for a room other than its own
    const auto retarget = [&] {
        for (engine::NavMeshAgent* agent : agents) {
            if (!agent->hasPath()) {
                agent->SetDestination(rooms[next++ % rooms.size()]);
            }
        }
    };
    retarget();
    // One simulated second outside the timing, so that the agents are up to speed before the check
    // and the measurement.
    for (int i = 0; i < 60; ++i) {
        house.scene.navigation().Step(1.0f / 60);
    }
    const auto walking = std::count_if(agents.begin(), agents.end(), [](const engine::NavMeshAgent* agent) {
        return agent->isOnNavMesh() && glm::length(agent->velocity()) > 0.1f;
    });
    if (walking < count * 9 / 10) {
        state.SkipWithError("the agents are not walking");
        return;
    }
    for (auto _ : state) {
        house.scene.navigation().Step(1.0f / 60);
        retarget();
    }
    // Inverting the rate gives time per agent per step: a 200 µs step with 100 agents shows as 2
    // µs.
    state.counters["per_agent"] = benchmark::Counter(
        count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CrowdStep)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
