// Physics speed: ray casts, line casts and capsule sweeps in a 20 × 20 m house of twelve rooms, and the
// frame's physics step with a thousand moving colliders.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/engine.h"

namespace {

constexpr float kHouse = 20;
constexpr float kWallHeight = 3;
constexpr float kThickness = 0.2f;
constexpr float kDoorway = 1.2f;
constexpr int kRoomsAcross = 4;
constexpr int kRoomsDeep = 3;

void Wall(engine::Scene& scene, glm::vec3 center, glm::vec3 size) {
    auto& wall = scene.Create("Wall");
    wall.node().SetPosition(center);
    wall.AddComponent<engine::BoxCollider>().size = size;
}

// A wall along X or Z from `from` to `to` (world units along that axis) at `at` on the other, with a doorway
// in the middle of every room's stretch when `doors` is set.
void WallLine(engine::Scene& scene, bool alongX, float at, float from, float to, int rooms, bool doors) {
    const float stretch = (to - from) / rooms;
    for (int i = 0; i < rooms; ++i) {
        const float start = from + i * stretch;
        const float gap = doors ? kDoorway : 0;
        const float piece = (stretch - gap) / 2;
        for (float middle : {start + piece / 2, start + stretch - piece / 2}) {
            const glm::vec3 center =
                alongX ? glm::vec3(middle, kWallHeight / 2, at) : glm::vec3(at, kWallHeight / 2, middle);
            const glm::vec3 size = alongX ? glm::vec3(piece, kWallHeight, kThickness)
                                          : glm::vec3(kThickness, kWallHeight, piece);
            Wall(scene, center, size);
        }
    }
}

// Floor, outer walls and a grid of rooms joined by doorways: some sixty boxes.
void BuildHouse(engine::Scene& scene) {
    Wall(scene, {kHouse / 2, -0.5f, kHouse / 2}, {kHouse, 1, kHouse});
    for (int i = 0; i <= kRoomsDeep; ++i) {
        const bool outer = i == 0 || i == kRoomsDeep;
        WallLine(scene, true, i * kHouse / kRoomsDeep, 0, kHouse, kRoomsAcross, !outer);
    }
    for (int i = 0; i <= kRoomsAcross; ++i) {
        const bool outer = i == 0 || i == kRoomsAcross;
        WallLine(scene, false, i * kHouse / kRoomsAcross, 0, kHouse, kRoomsDeep, !outer);
    }
}

// Extra small props scattered about, which every query checks for moves.
void AddProps(engine::Scene& scene, int count, std::mt19937& random) {
    std::uniform_real_distribution<float> spot(0.5f, kHouse - 0.5f);
    for (int i = 0; i < count; ++i) {
        auto& prop = scene.Create("Prop");
        prop.node().SetPosition({spot(random), 0.2f, spot(random)});
        prop.AddComponent<engine::BoxCollider>().size = glm::vec3(0.3f);
    }
}

struct Ray {
    glm::vec3 origin;
    glm::vec3 direction;
};

std::vector<Ray> Rays(std::mt19937& random) {
    std::uniform_real_distribution<float> spot(0.5f, kHouse - 0.5f);
    std::uniform_real_distribution<float> angle(0, 6.2831853f);
    std::vector<Ray> rays(1024);
    for (Ray& ray : rays) {
        const float turn = angle(random);
        ray = {{spot(random), 1.2f, spot(random)}, {std::cos(turn), -0.05f, std::sin(turn)}};
    }
    return rays;
}

class House : public benchmark::Fixture {
public:
    void SetUp(const benchmark::State& state) override {
        std::mt19937 random(7);
        scene = &world.NewScene("House");
        BuildHouse(*scene);
        AddProps(*scene, static_cast<int>(state.range(0)), random);
        rays = Rays(random);
        world.Step(1.0f / 60);
    }
    void TearDown(const benchmark::State&) override { world.NewScene(); }

    engine::World world;
    engine::Scene* scene = nullptr;
    std::vector<Ray> rays;
};

BENCHMARK_DEFINE_F(House, Raycast)(benchmark::State& state) {
    size_t i = 0;
    size_t hits = 0;
    engine::RaycastHit hit;
    for (auto _ : state) {
        const Ray& ray = rays[i++ % rays.size()];
        hits += scene->physics().Raycast(ray.origin, ray.direction, hit);
    }
    state.counters["hit rate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK_REGISTER_F(House, Raycast)->Arg(0)->Arg(1000)->ArgName("props");

BENCHMARK_DEFINE_F(House, Linecast)(benchmark::State& state) {
    size_t i = 0;
    engine::RaycastHit hit;
    for (auto _ : state) {
        const Ray& ray = rays[i++ % rays.size()];
        benchmark::DoNotOptimize(
            scene->physics().Linecast(ray.origin, ray.origin + 6.0f * ray.direction, hit));
    }
}
BENCHMARK_REGISTER_F(House, Linecast)->Arg(0)->ArgName("props");

BENCHMARK_DEFINE_F(House, CapsuleCast)(benchmark::State& state) {
    size_t i = 0;
    for (auto _ : state) {
        const Ray& ray = rays[i++ % rays.size()];
        const glm::vec3 foot = ray.origin - glm::vec3(0, 0.6f, 0);
        benchmark::DoNotOptimize(scene->physics().CapsuleCast(foot, foot + glm::vec3(0, 1, 0), 0.4f,
                                                              {ray.direction.x, 0, ray.direction.z}, 5));
    }
}
BENCHMARK_REGISTER_F(House, CapsuleCast)->Arg(0)->ArgName("props");

// A thousand balls wander the house; with volumes, each room is a trigger volume that the balls go in and
// out of, so every ball is in a narrow-phase test each step.
class Crowd : public benchmark::Fixture {
public:
    void SetUp(const benchmark::State& state) override {
        std::mt19937 random(11);
        scene = &world.NewScene("Crowd");
        BuildHouse(*scene);
        if (state.range(0) != 0) {
            AddRoomVolumes();
        }
        std::uniform_real_distribution<float> spot(0.5f, kHouse - 0.5f);
        balls.clear();
        for (int i = 0; i < 1000; ++i) {
            auto& ball = scene->Create("Ball");
            ball.node().SetPosition({spot(random), 1, spot(random)});
            ball.AddComponent<engine::SphereCollider>().radius = 0.3f;
            balls.push_back(&ball.node());
        }
        world.Step(1.0f / 60);
    }
    void TearDown(const benchmark::State&) override { world.NewScene(); }

    void AddRoomVolumes() {
        const float width = kHouse / kRoomsAcross;
        const float depth = kHouse / kRoomsDeep;
        for (int x = 0; x < kRoomsAcross; ++x) {
            for (int z = 0; z < kRoomsDeep; ++z) {
                auto& room = scene->Create("Room");
                room.node().SetPosition({(x + 0.5f) * width, 1.5f, (z + 0.5f) * depth});
                auto& volume = room.AddComponent<engine::BoxCollider>();
                volume.size = {width - 1, kWallHeight, depth - 1};
                volume.isTrigger = true;
            }
        }
    }

    // Each ball circles about where it started, 1.2 m across at 1.2 m/s at 60 frames a second, so some
    // cross a room volume's edge every step.
    void Move(int frame) {
        for (size_t i = 0; i < balls.size(); ++i) {
            const float phase = static_cast<float>(frame) * 0.033f + static_cast<float>(i);
            const glm::vec3 wobble{0.02f * std::cos(phase), 0, 0.02f * std::sin(phase)};
            balls[i]->SetPosition(balls[i]->position() + wobble);
        }
    }

    engine::World world;
    engine::Scene* scene = nullptr;
    std::vector<engine::Node*> balls;
};

BENCHMARK_DEFINE_F(Crowd, StepMoving)(benchmark::State& state) {
    int frame = 0;
    for (auto _ : state) {
        Move(frame++);
        scene->physics().Step();
    }
}
BENCHMARK_REGISTER_F(Crowd, StepMoving)->Arg(0)->Arg(1)->ArgName("volumes")->Unit(benchmark::kMicrosecond);

BENCHMARK_DEFINE_F(Crowd, MoveOnly)(benchmark::State& state) {
    int frame = 0;
    for (auto _ : state) {
        Move(frame++);
    }
}
BENCHMARK_REGISTER_F(Crowd, MoveOnly)->Arg(0)->ArgName("volumes")->Unit(benchmark::kMicrosecond);

BENCHMARK_DEFINE_F(Crowd, StepStill)(benchmark::State& state) {
    for (auto _ : state) {
        scene->physics().Step();
    }
}
BENCHMARK_REGISTER_F(Crowd, StepStill)->Arg(1)->ArgName("volumes")->Unit(benchmark::kMicrosecond);

}  // namespace
