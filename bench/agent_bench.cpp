// Agent scaling: 10 to 10,000 guards in the house, (a) on patrol while the player hides in the vault, (b) on
// the chase of the player walking the house, timed per agent per frame for the agents' updates, the
// navigation crowd's step and the whole frame. The same guards written as one plain loop, without the state
// machine, are the limit the brains are measured against (brain ÷ loop is the package's overhead).
//
// The figures come from marks placed in the frame's fixed order (World::Step): the Update of an object made
// just before the agents and of one made just after them bracket the agents' updates (a brain's update with
// the no-op updates of its state and trigger components; or the loop); a routine, which resumes after every
// update, and the LateUpdate of the scene's first object bracket the navigation step. Every run simulates the
// same frames from the same seed, so each count sees the same stretch of the game.
//
// The plain loop's frame is short (a fraction of a microsecond per guard), so a busy moment of a shared
// machine swings a single figure by more than the overhead to be seen. Both houses therefore live side by
// side in one run and take turns: each block runs the same stretch of frames in the brains' house and in the
// loop's (which one goes first alternates), so a burst of noise falls on both or shows as one outlying pair.
// The figures are medians over the blocks, with the spread of the ratio beside them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "bench_house.h"

namespace {

using Stopwatch = std::chrono::steady_clock;

constexpr int kWarmUpFrames = 60;
constexpr int kProfiledFrames = 30;

double Seconds(Stopwatch::duration duration) {
    return std::chrono::duration<double>(duration).count();
}

struct FrameClock {
    Stopwatch::time_point agentsBegin;
    Stopwatch::time_point crowdBegin;
    double agents = 0;
    double crowd = 0;
};

class AgentsBegin : public engine::Component {
public:
    FrameClock* clock = nullptr;
    void Update() override { clock->agentsBegin = Stopwatch::now(); }
};

class AgentsEnd : public engine::Component {
public:
    FrameClock* clock = nullptr;
    void Update() override { clock->agents += Seconds(Stopwatch::now() - clock->agentsBegin); }
};

class CrowdMarks : public engine::Component {
public:
    FrameClock* clock = nullptr;
    void Start() override { StartRoutine(MarkBegin()); }
    void LateUpdate() override { clock->crowd += Seconds(Stopwatch::now() - clock->crowdBegin); }

private:
    engine::Routine MarkBegin() {
        for (;;) {
            clock->crowdBegin = Stopwatch::now();
            co_await engine::NextFrame{};
        }
    }
};

template <class Mark>
void AddMark(engine::Scene& scene, FrameClock& clock) {
    scene.Create("Mark").AddComponent<Mark>().clock = &clock;
}

enum class Mode { Patrol, Seek, Attack };

// The guards' work as one plain loop: the same sight line casts, squared-distance tests, move requests and
// attacks as the brains', in the same order, with each guard's state in a small record.
class GuardLoop : public engine::Component {
public:
    struct Guard {
        engine::Ref<engine::NavMeshAgent> agent;
        const std::vector<glm::vec3>* round = nullptr;
        size_t point = 0;
        Mode mode = Mode::Patrol;
        float nextAttack = 0;
        int attacks = 0;
        bool reloading = false;
    };

    std::vector<Guard> guards;
    engine::Ref<engine::Node> player;
    engine::Ref<app::AttackReceiver> receiver;

    // A brain's state entry picks its entry animation with one random draw; the loop draws as often, so
    // that both see the same random stream and so the same sight fall-offs.
    void Start() override {
        for (Guard& guard : guards) {
            Enter(guard, guard.mode);
        }
    }

    void Update() override {
        const engine::Node* target = player.get();
        if (!target) {
            return;
        }
        for (Guard& guard : guards) {
            engine::NavMeshAgent& agent = *guard.agent;  // bodies live as long as the loop
            switch (guard.mode) {
                case Mode::Patrol:
                    Patrol(guard, agent, *target);
                    break;
                case Mode::Seek:
                    Seek(guard, agent, *target);
                    break;
                case Mode::Attack:
                    Attack(guard, agent, *target);
                    break;
            }
        }
    }

private:
    void Enter(Guard& guard, Mode mode) {
        guard.mode = mode;
        static_cast<void>(random().Value());
    }

    // In sight: near enough, inside the field of view, past the random fall-off toward its edge when asked,
    // and nothing but the target on the line from the eye.
    bool Sees(const engine::Node& body, const engine::Node& target, bool falloff) {
        const glm::vec3 position = body.position();
        const glm::vec3 toTarget = target.position() - position;
        if (!(engine::SquaredLength(toTarget) < bench::kSightDistance * bench::kSightDistance)) {
            return false;
        }
        const float angle = engine::AngleDegrees(toTarget, body.forward());
        if (!(angle < bench::kSightFov / 2)) {
            return false;
        }
        if (falloff && random().Value() < angle / (bench::kSightFov / 2)) {
            return false;
        }
        engine::RaycastHit hit;
        return !scene().physics().Linecast(position + bench::kEye, target.position(), hit) ||
               hit.node == &target;
    }

    static void Move(engine::NavMeshAgent& agent, glm::vec3 point, float speed) {
        agent.speed = speed;
        agent.SetDestination(point);
    }

    void EnterAttack(Guard& guard, engine::NavMeshAgent& agent) {
        Enter(guard, Mode::Attack);
        guard.nextAttack = time().time() + bench::kInitialAttackTime;
        guard.reloading = false;
        Move(agent, agent.node().position(), 0);
    }

    bool WithinReach(const engine::NavMeshAgent& agent, const engine::Node& target) const {
        return engine::SquaredDistance(agent.node().position(), target.position()) <
               bench::kAttackReach * bench::kAttackReach;
    }

    void Patrol(Guard& guard, engine::NavMeshAgent& agent, const engine::Node& target) {
        if (Sees(agent.node(), target, true)) {
            Enter(guard, Mode::Seek);
            return;
        }
        if (WithinReach(agent, target)) {
            EnterAttack(guard, agent);
            return;
        }
        const glm::vec3 point = (*guard.round)[guard.point];
        if (engine::SquaredDistance(agent.node().position(), point) <
            bench::kPointReach * bench::kPointReach) {
            guard.point = (guard.point + 1) % guard.round->size();
        }
        Move(agent, point, bench::kPatrolSpeed);
    }

    void Seek(Guard& guard, engine::NavMeshAgent& agent, const engine::Node& target) {
        if (WithinReach(agent, target)) {
            EnterAttack(guard, agent);
            return;
        }
        Move(agent, target.position(), bench::kSeekSpeed);
    }

    void Attack(Guard& guard, engine::NavMeshAgent& agent, const engine::Node& target) {
        if (engine::SquaredDistance(agent.node().position(), target.position()) >
            bench::kLoseReach * bench::kLoseReach) {
            Enter(guard, Mode::Seek);
            return;
        }
        if (!Sees(agent.node(), target, false)) {
            return;
        }
        Move(agent, target.position(), bench::kAttackSpeed);
        if (guard.reloading || !(time().time() > guard.nextAttack)) {
            return;
        }
        if (app::AttackReceiver* struck = receiver.get()) {
            struck->OnAttack(Mindrel::AttackData{});
        }
        guard.nextAttack = time().time() + bench::kAttackInterval;
        if (++guard.attacks > bench::kAttacksBeforeReload) {
            guard.attacks = 0;
            guard.reloading = true;
        }
    }
};

enum class Scenario { Patrol, Seek };
enum class Driver { Brains, Loop };

// The point of the round where a patrol resumes: the one after the nearest.
size_t ResumePoint(const std::vector<glm::vec3>& round, glm::vec3 position) {
    size_t nearest = 0;
    for (size_t i = 1; i < round.size(); ++i) {
        if (engine::SquaredDistance(position, round[i]) < engine::SquaredDistance(position, round[nearest])) {
            nearest = i;
        }
    }
    return (nearest + 1) % round.size();
}

class GuardHouse {
public:
    GuardHouse(Scenario scenario, Driver driver, int count, const bench::GuardShape& shape = {}) {
        bench::PrepareWorld(world, log);
        engine::Scene& scene = world.NewScene("Guard House");
        AddMark<CrowdMarks>(scene, clock);  // first, so that its LateUpdate comes right after the crowd
        bench::BuildBakedHouse(scene);
        engine::SceneObject& player = MakePlayer(scene, scenario);
        const bool seeking = scenario == Scenario::Seek;
        const std::vector<bench::GuardPlace> places = bench::SpreadGuards(count);
        AddMark<AgentsBegin>(scene, clock);
        if (driver == Driver::Brains) {
            AddBrains(scene, places, player, seeking, shape);
        } else {
            AddLoop(scene, places, player, seeking);
        }
        AddMark<AgentsEnd>(scene, clock);
    }

    // Shares of the guards patrolling, seeking and attacking now, in per cent.
    std::vector<double> Mix() const {
        const std::array<std::string, 3> names = {"Patrol", "Seek", "Attack"};
        std::vector<double> shares(names.size(), 0);
        const double each = 100.0 / static_cast<double>(brains.empty() ? loopGuards().size() : brains.size());
        for (const engine::Ref<Mindrel::Mindrels>& brain : brains) {
            const Mindrel::BaseState* state = brain ? brain->currentState() : nullptr;
            for (size_t i = 0; state && i < names.size(); ++i) {
                shares[i] += state->name == names[i] ? each : 0;
            }
        }
        for (const GuardLoop::Guard& guard : loopGuards()) {
            shares[static_cast<size_t>(guard.mode)] += each;
        }
        return shares;
    }

    bench::LogCount log;
    FrameClock clock;

private:
    engine::SceneObject& MakePlayer(engine::Scene& scene, Scenario scenario) {
        if (scenario == Scenario::Patrol) {
            return bench::AddPlayer(scene, bench::Vault().centre());
        }
        const std::vector<glm::vec3> walk = bench::PlayerWalk();
        engine::SceneObject& player = bench::AddPlayer(scene, walk.front());
        auto& walker = player.AddComponent<app::Walker>();
        walker.waypoints = walk;
        walker.speed = 1.5f;
        return player;
    }

    void AddBrains(engine::Scene& scene, const std::vector<bench::GuardPlace>& places,
                   engine::SceneObject& player, bool seeking, const bench::GuardShape& shape) {
        const std::vector<engine::Node*> groups = bench::AddPatrolGroups(scene);
        auto& receiver = *player.GetComponent<app::AttackReceiver>();
        for (const bench::GuardPlace& place : places) {
            brains.emplace_back(bench::AddGuard(scene, place, *groups[static_cast<size_t>(place.round)],
                                                receiver, seeking, shape));
        }
    }

    void AddLoop(engine::Scene& scene, const std::vector<bench::GuardPlace>& places,
                 engine::SceneObject& player, bool seeking) {
        std::vector<GuardLoop::Guard> guards;
        for (const bench::GuardPlace& place : places) {
            engine::SceneObject& body = bench::AddBody(scene, place);
            body.SetActive(true);
            const std::vector<glm::vec3>& round = rounds[static_cast<size_t>(place.round)];
            guards.push_back({.agent = body.GetComponent<engine::NavMeshAgent>(),
                              .round = &round,
                              .point = ResumePoint(round, place.position),
                              .mode = seeking ? Mode::Seek : Mode::Patrol});
        }
        auto& driver = scene.Create("Guard Loop").AddComponent<GuardLoop>();
        driver.guards = std::move(guards);
        driver.player = player.node();
        driver.receiver = player.GetComponent<app::AttackReceiver>();
        loop = driver;
    }

    const std::vector<GuardLoop::Guard>& loopGuards() const {
        static const std::vector<GuardLoop::Guard> none;
        return loop ? loop->guards : none;
    }

    const std::vector<std::vector<glm::vec3>> rounds = bench::PatrolRounds();
    std::vector<engine::Ref<Mindrel::Mindrels>> brains;
    engine::Ref<GuardLoop> loop;

public:
    // Declared last, so that it goes first: its components and log sink point at the members above.
    engine::World world;
};

// One block of frames of one house: per agent per frame, the agents' updates, the crowd and the whole frame.
struct Block {
    double agents = 0;
    double crowd = 0;
    double frame = 0;
};

Block RunBlock(GuardHouse& house, int frames, int count) {
    house.world.Step(bench::kFrame);  // untimed: brings the house back into the caches after the other's turn
    house.clock = {};
    const Stopwatch::time_point begin = Stopwatch::now();
    for (int i = 0; i < frames; ++i) {
        house.world.Step(bench::kFrame);
    }
    const double perAgentFrame = 1e6 / (static_cast<double>(frames) * count);
    return {house.clock.agents * perAgentFrame, house.clock.crowd * perAgentFrame,
            Seconds(Stopwatch::now() - begin) * perAgentFrame};
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

template <class Part>
double MedianOf(const std::vector<Block>& blocks, Part part) {
    std::vector<double> values;
    for (const Block& block : blocks) {
        values.push_back(block.*part);
    }
    return Median(values);
}

// Frames per block: about 60,000 guard updates, at least 20 frames, so that a block of the plain loop lasts
// some milliseconds at every count.
int FramesPerBlock(int count) {
    return std::max(20, 60000 / count);
}

void BM_Guards(benchmark::State& state, Scenario scenario) {
    const auto count = static_cast<int>(state.range(0));
    GuardHouse brains(scenario, Driver::Brains, count);
    GuardHouse loop(scenario, Driver::Loop, count);
    for (int i = 0; i < kWarmUpFrames; ++i) {
        brains.world.Step(bench::kFrame);
        loop.world.Step(bench::kFrame);
    }
    if (brains.log.problems != 0 || loop.log.problems != 0) {
        state.SkipWithError("the guards' house logged warnings or errors while it settled");
        return;
    }
    const int frames = FramesPerBlock(count);
    std::vector<Block> brainBlocks;
    std::vector<Block> loopBlocks;
    std::vector<double> ratios;
    for (auto _ : state) {
        const bool brainsFirst = brainBlocks.size() % 2 == 0;
        GuardHouse& first = brainsFirst ? brains : loop;
        GuardHouse& second = brainsFirst ? loop : brains;
        const Block firstBlock = RunBlock(first, frames, count);
        const Block secondBlock = RunBlock(second, frames, count);
        brainBlocks.push_back(brainsFirst ? firstBlock : secondBlock);
        loopBlocks.push_back(brainsFirst ? secondBlock : firstBlock);
        ratios.push_back(brainBlocks.back().agents / loopBlocks.back().agents);
    }
    state.counters["frames_per_block"] = frames;
    state.counters["agents_us"] = MedianOf(brainBlocks, &Block::agents);
    state.counters["crowd_us"] = MedianOf(brainBlocks, &Block::crowd);
    state.counters["frame_us"] = MedianOf(brainBlocks, &Block::frame);
    state.counters["loop_agents_us"] = MedianOf(loopBlocks, &Block::agents);
    state.counters["loop_crowd_us"] = MedianOf(loopBlocks, &Block::crowd);
    state.counters["loop_frame_us"] = MedianOf(loopBlocks, &Block::frame);
    state.counters["ratio"] = Median(ratios);
    state.counters["ratio_min"] = *std::min_element(ratios.begin(), ratios.end());
    state.counters["ratio_max"] = *std::max_element(ratios.begin(), ratios.end());
    // The same stretch of the game in both houses: the loop's guards end in the brains' states.
    const std::vector<double> mix = brains.Mix();
    const std::vector<double> loopMix = loop.Mix();
    state.counters["patrol_pct"] = mix[0];
    state.counters["seek_pct"] = mix[1];
    state.counters["attack_pct"] = mix[2];
    state.counters["mix_gap_pct"] =
        std::abs(mix[0] - loopMix[0]) + std::abs(mix[1] - loopMix[1]) + std::abs(mix[2] - loopMix[2]);
    state.counters["warnings"] = static_cast<double>(brains.log.problems + loop.log.problems);
}

// Seven blocks: the median stands when up to three of them meet a busy moment.
constexpr int kBlocks = 7;

void Counts(benchmark::internal::Benchmark* benchmark) {
    for (const int count : {10, 100, 1000, 4000, 10000}) {
        benchmark->Arg(count);
    }
    benchmark->ArgName("agents")->Iterations(kBlocks)->UseRealTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK_CAPTURE(BM_Guards, patrol, Scenario::Patrol)->Apply(Counts);
BENCHMARK_CAPTURE(BM_Guards, seek, Scenario::Seek)->Apply(Counts);

// One house with one driver, a few frames, for a profiler (valgrind --tool=callgrind counts instructions
// repeatably on a busy machine): --benchmark_filter=Profile/patrol_brains/agents:1000. The 10,000 runs show
// what grows with the count (with --cache-sim=yes, the cache misses). The brains built without one of the
// package's rules (states and triggers on the body, no eye node) show what that rule costs.
void BM_Profile(benchmark::State& state, Scenario scenario, Driver driver, bench::GuardShape shape) {
    const auto count = static_cast<int>(state.range(0));
    GuardHouse house(scenario, driver, count, shape);
    for (int i = 0; i < kWarmUpFrames; ++i) {
        house.world.Step(bench::kFrame);
    }
    for (auto _ : state) {
        house.world.Step(bench::kFrame);
    }
    state.counters["warnings"] = static_cast<double>(house.log.problems);
}

void ProfileCounts(benchmark::internal::Benchmark* benchmark) {
    benchmark->Arg(1000)
        ->Arg(10000)
        ->ArgName("agents")
        ->Iterations(kProfiledFrames)
        ->Unit(benchmark::kMillisecond);
}

struct ProfiledHouse {
    const char* name;
    Scenario scenario;
    Driver driver;
    bench::GuardShape shape;
};

constexpr bench::GuardShape kOnTheBody{.holders = false};
constexpr bench::GuardShape kWithoutEyeNode{.eyeNode = false};
constexpr std::array<ProfiledHouse, 8> kProfiledHouses{{
    {"patrol_brains", Scenario::Patrol, Driver::Brains, {}},
    {"patrol_loop", Scenario::Patrol, Driver::Loop, {}},
    {"seek_brains", Scenario::Seek, Driver::Brains, {}},
    {"seek_loop", Scenario::Seek, Driver::Loop, {}},
    {"patrol_brains_on_body", Scenario::Patrol, Driver::Brains, kOnTheBody},
    {"patrol_brains_no_eye", Scenario::Patrol, Driver::Brains, kWithoutEyeNode},
    {"seek_brains_on_body", Scenario::Seek, Driver::Brains, kOnTheBody},
    {"seek_brains_no_eye", Scenario::Seek, Driver::Brains, kWithoutEyeNode},
}};

const bool profilesRegistered = [] {
    for (const ProfiledHouse& house : kProfiledHouses) {
        ProfileCounts(benchmark::RegisterBenchmark(
            (std::string("BM_Profile/") + house.name).c_str(), [house](benchmark::State& state) {
                BM_Profile(state, house.scenario, house.driver, house.shape);
            }));
    }
    return true;
}();

}  // namespace
