// The one fixture of the agent tests: solid and navigation-static boxes baked into a mesh, tagged players,
// and enemy brains whose states and triggers sit on a child object, with states that do nothing of their own
// and probes (probes.h) that record what the brain calls on them.
#pragma once

#include <limits>
#include <string>

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include "agent/agent.h"
#include "agent/probes.h"
#include "engine/engine.h"
#include "engine/gizmos.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/navigation.h"
#include "engine/physics/collider.h"
#include "support/test_world.h"

namespace agent_test {

inline constexpr float kFrame = 1.0f / 60;

// Does nothing on entry, reasoning, acting or leaving, so a test sees only what the code under test does;
// `nextMovement` is where a state that inherits its movement is sent.
class PlainState : public Mindrel::BaseState {
public:
    glm::vec3 nextMovement{0};

    std::string DefaultDisplayName() const override { return "Plain"; }
    void Init(Mindrel::Mindrels&) override {}
    bool Reason(Mindrel::Mindrels&) override { return true; }
    void Action(Mindrel::Mindrels&) override {}
    void StateEnded(Mindrel::Mindrels&) override {}
    glm::vec3 GetNextMovement(Mindrel::Mindrels&) override { return nextMovement; }
};

// Asks its brain every frame to move toward `destination`, as a chasing state would.
class GoToState : public Mindrel::BaseState {
public:
    glm::vec3 destination{0};

    std::string DefaultDisplayName() const override { return "Go To"; }
    void Init(Mindrel::Mindrels&) override {}
    bool Reason(Mindrel::Mindrels&) override { return true; }
    void Action(Mindrel::Mindrels& fsm) override { fsm.MoveAgent(destination, movementSpeed, rotationSpeed); }
    void StateEnded(Mindrel::Mindrels&) override {}
};

// A solid box (a wall, a crate) centred at `center`.
inline engine::SceneObject& AddBox(engine::Scene& scene, const std::string& name, glm::vec3 center,
                                   glm::vec3 size) {
    engine::SceneObject& box = scene.Create(name);
    box.node().SetPosition(center);
    box.AddComponent<engine::BoxCollider>().size = size;
    return box;
}

// A navigation-static box whose top face is at `top`, centred on its x and z.
inline engine::SceneObject& AddFloor(engine::Scene& scene, glm::vec3 top, glm::vec3 size, int layer = 0) {
    engine::SceneObject& floor = AddBox(scene, "Floor", top - glm::vec3(0, size.y / 2, 0), size);
    floor.SetNavigationStatic(true);
    floor.SetLayer(layer);
    return floor;
}

// Bakes the navigation-static boxes into the scene's mesh.
inline void Bake(engine::Scene& scene) {
    const engine::Status status = scene.navigation().Bake({});
    ASSERT_TRUE(status.ok()) << status.message();
}

// An object "Player" carrying `tag`.
inline engine::SceneObject& AddPlayer(engine::Scene& scene, glm::vec3 position,
                                      const std::string& tag = "Player") {
    engine::SceneObject& player = scene.Create("Player");
    player.SetTag(tag);
    player.node().SetPosition(position);
    return player;
}

// The centre of the first sphere a component draws in the debug view; not a number when it draws none.
inline glm::vec3 DrawnPoint(const engine::Component& component) {
    engine::Gizmos gizmos;
    component.DrawGizmos(gizmos);
    return gizmos.items().empty() ? glm::vec3(std::numeric_limits<float>::quiet_NaN())
                                  : gizmos.items().front().a;
}

// The warning of a brain with states that starts in none: the lone brain's suites start it so on purpose.
inline constexpr const char* kNoInitialState =
    "Mindrels on 'Enemy': no initial state, so the brain does nothing until something switches it";

// Where the enemies of one suite differ from another's.
struct EnemySetup {
    // The brain starts in a do-nothing state named "Wait" (the fixture's `wait`).
    bool startsWaiting = true;
    // The navigation agent has no angular speed of its own, so only the brain turns the body.
    bool onlyTheBrainTurns = true;
    // The fixture makes the enemy itself, at the origin without a navigation agent, before any player exists;
    // otherwise a test builds its floor and players first and then calls MakeEnemy().
    bool madeByTheFixture = false;
};

// A brain alone at the origin that starts in no state, for the suites of the brain's own workings, its
// states and its triggers, which need no floor.
inline constexpr EnemySetup kLoneBrain{.startsWaiting = false, .madeByTheFixture = true};

class AgentArena : public testing_support::WorldTest {
protected:
    explicit AgentArena(EnemySetup setup = {}) : setup_(setup) {
        if (setup.madeByTheFixture) {
            MakeEnemy({0, 0, 0}, false);
        }
    }

    engine::SceneObject& AddFloor(glm::vec3 top, glm::vec3 size, int layer = 0) {
        return agent_test::AddFloor(*scene, top, size, layer);
    }
    void Bake() { agent_test::Bake(*scene); }
    engine::SceneObject& AddWall(glm::vec3 center, glm::vec3 size, const std::string& name = "Wall") {
        return AddBox(*scene, name, center, size);
    }
    engine::SceneObject& AddPlayer(glm::vec3 position, const std::string& tag = "Player") {
        return agent_test::AddPlayer(*scene, position, tag);
    }
    // A player (or any tagged object) that the brain's finder lists at once, as if it had been there when
    // the brain woke.
    engine::SceneObject& AddKnownPlayer(glm::vec3 position, const std::string& tag = "Player") {
        engine::SceneObject& player = AddPlayer(position, tag);
        brain->objectFinder->CacheTransforms();
        return player;
    }

    // A brain on `name` at `position` facing +Z, and the child "States" that AddState() fills. Players must
    // exist before this: the brain's finder caches them when it wakes. A later call makes another enemy,
    // which the fixture's pointers then name.
    void MakeEnemy(glm::vec3 position, bool withNavigationAgent, const std::string& name = "Enemy") {
        enemy = &scene->Create(name);
        enemy->node().SetPosition(position);
        if (withNavigationAgent) {
            agent = &enemy->AddComponent<engine::NavMeshAgent>();
            if (setup_.onlyTheBrainTurns) {
                agent->angularSpeed = 0;
            }
        }
        brain = &enemy->AddComponent<Mindrel::Mindrels>();
        if (!withNavigationAgent) {
            brain->externalMove.Add([](glm::vec3, float, float) {});  // the test moves the body itself
        }
        statesObject = &scene->Create("States", &enemy->node());
        if (setup_.startsWaiting) {
            wait = &AddState("Wait");
            brain->initialState = wait;
        }
    }

    // A state on the states object, listed by the brain; a probe records into the fixture's `journal`.
    template <class T = PlainState>
    T& AddState(const std::string& name) {
        T& state = statesObject->AddComponent<T>();
        state.name = name;
        if constexpr (requires { state.journal; }) {
            state.journal = &journal;
        }
        brain->states.emplace_back(state);
        return state;
    }
    // A trigger on the states object.
    template <class T = ProbeTrigger>
    T& AddTrigger() {
        return statesObject->AddComponent<T>();
    }
    // Initialises the trigger with the brain's finder, as the entry of its state does.
    void Init(Mindrel::BaseTrigger& trigger) { trigger.HandleInit(*brain, brain->objectFinder); }

    // The state the brain enters at its start; runs that first frame.
    void StartIn(Mindrel::BaseState& state, float dt = kFrame) {
        brain->initialState = state;
        Frames(1, dt);
    }

    // The first frame starts the brain, which enters its initial state; then the brain enters `state`.
    void Enter(Mindrel::BaseState& state, float dt = kFrame) {
        Frames(1, dt);
        brain->ChangeActiveState(&state);
        ASSERT_EQ(brain->currentState(), &state);
    }
    // Frames while the brain stays in `state`, for `seconds` of game time at the most; the game time then.
    float RunWhileIn(const Mindrel::BaseState& state, float seconds, float dt = kFrame) {
        for (float t = 0; t < seconds && brain->currentState() == &state; t += dt) {
            Frames(1, dt);
        }
        return world.time().time();
    }

    glm::vec3 enemyPosition() const { return enemy->node().position(); }
    std::string currentName() const { return brain->currentState() ? brain->currentState()->name : ""; }

    engine::SceneObject* enemy = nullptr;
    engine::NavMeshAgent* agent = nullptr;
    Mindrel::Mindrels* brain = nullptr;
    engine::SceneObject* statesObject = nullptr;
    PlainState* wait = nullptr;
    Journal journal;

private:
    EnemySetup setup_;
};

}  // namespace agent_test
