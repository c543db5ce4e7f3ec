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
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <string>
#include <vector>

#include "bench_house.h"

namespace {

using Stopwatch = std::chrono::steady_clock;

constexpr int kWarmUpFrames = 60;
constexpr int kMeasuredFrames = 180;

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
        guard.mode = Mode::Attack;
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
            guard.mode = Mode::Seek;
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
            guard.mode = Mode::Seek;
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
    GuardHouse(Scenario scenario, Driver driver, int count) {
        bench::PrepareWorld(world, log);
        engine::Scene& scene = world.NewScene("Guard House");
        AddMark<CrowdMarks>(scene, clock);  // first, so that its LateUpdate comes right after the crowd
        bench::BuildBakedHouse(scene);
        engine::SceneObject& player = MakePlayer(scene, scenario);
        const bool seeking = scenario == Scenario::Seek;
        const std::vector<bench::GuardPlace> places = bench::SpreadGuards(count);
        AddMark<AgentsBegin>(scene, clock);
        if (driver == Driver::Brains) {
            AddBrains(scene, places, player, seeking);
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
                   engine::SceneObject& player, bool seeking) {
        const std::vector<engine::Node*> groups = bench::AddPatrolGroups(scene);
        auto& receiver = *player.GetComponent<app::AttackReceiver>();
        for (const bench::GuardPlace& place : places) {
            brains.emplace_back(
                bench::AddGuard(scene, place, *groups[static_cast<size_t>(place.round)], receiver, seeking));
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

void BM_Guards(benchmark::State& state, Scenario scenario, Driver driver) {
    const auto count = static_cast<int>(state.range(0));
    GuardHouse house(scenario, driver, count);
    for (int i = 0; i < kWarmUpFrames; ++i) {
        house.world.Step(bench::kFrame);
    }
    if (house.log.problems != 0) {
        state.SkipWithError("the guards' house logged warnings or errors while it settled");
        return;
    }
    house.clock = {};
    double frameSeconds = 0;
    for (auto _ : state) {
        const Stopwatch::time_point begin = Stopwatch::now();
        house.world.Step(bench::kFrame);
        frameSeconds += Seconds(Stopwatch::now() - begin);
    }
    const double perAgentFrame = 1e6 / (static_cast<double>(state.iterations()) * count);
    state.counters["agents_us"] = house.clock.agents * perAgentFrame;
    state.counters["crowd_us"] = house.clock.crowd * perAgentFrame;
    state.counters["frame_us"] = frameSeconds * perAgentFrame;
    const std::vector<double> mix = house.Mix();
    state.counters["patrol_pct"] = mix[0];
    state.counters["seek_pct"] = mix[1];
    state.counters["attack_pct"] = mix[2];
    state.counters["warnings"] = static_cast<double>(house.log.problems);
}

void Counts(benchmark::internal::Benchmark* benchmark) {
    benchmark->RangeMultiplier(10)->Range(10, 10000)->ArgName("agents");
    benchmark->Iterations(kMeasuredFrames)->UseRealTime()->Unit(benchmark::kMillisecond);
    // The median of three runs, each from a fresh house, keeps a busy machine's bursts out of the figures.
    benchmark->Repetitions(3)->ReportAggregatesOnly(true);
}

BENCHMARK_CAPTURE(BM_Guards, patrol_brains, Scenario::Patrol, Driver::Brains)->Apply(Counts);
BENCHMARK_CAPTURE(BM_Guards, patrol_loop, Scenario::Patrol, Driver::Loop)->Apply(Counts);
BENCHMARK_CAPTURE(BM_Guards, seek_brains, Scenario::Seek, Driver::Brains)->Apply(Counts);
BENCHMARK_CAPTURE(BM_Guards, seek_loop, Scenario::Seek, Driver::Loop)->Apply(Counts);

}  // namespace
