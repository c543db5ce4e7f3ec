// A small arena for the attack, seek and step-back tests: floors baked into a navigation mesh, players, and
// an enemy brain whose states sit on a child object, with do-nothing states to switch to and come from.
#pragma once

#include <limits>
#include <string>

#include <glm/glm.hpp>

#include "agent/agent.h"
#include "engine/engine.h"
#include "engine/gizmos.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/navigation.h"
#include "engine/physics/collider.h"
#include "support/test_world.h"

namespace combat_test {

// A state that does nothing; `nextMovement` is where it would send the agent.
class MarkerState : public Mindrel::BaseState {
public:
    glm::vec3 nextMovement{0};

    std::string DefaultDisplayName() const override { return "Marker"; }
    void Init(Mindrel::Mindrels&) override {}
    bool Reason(Mindrel::Mindrels&) override { return true; }
    void Action(Mindrel::Mindrels&) override {}
    void StateEnded(Mindrel::Mindrels&) override {}
    glm::vec3 GetNextMovement(Mindrel::Mindrels&) override { return nextMovement; }
};

class CombatTest : public testing_support::WorldTest {
protected:
    // A navigation-static box whose top face is at `top`, centred on x and z.
    void AddFloor(glm::vec3 top, glm::vec3 size) {
        engine::SceneObject& floor = scene->Create("Floor");
        floor.SetNavigationStatic(true);
        floor.node().SetPosition(top - glm::vec3(0, size.y / 2, 0));
        floor.AddComponent<engine::BoxCollider>().size = size;
    }
    void Bake() { ASSERT_TRUE(scene->navigation().Bake({}).ok()); }

    engine::Node& AddPlayer(glm::vec3 position) {
        engine::SceneObject& player = scene->Create("Player");
        player.SetTag("Player");
        player.node().SetPosition(position);
        return player.node();
    }

    // Players must exist before this: the brain's finder caches them when it wakes. The enemy faces +Z.
    void MakeEnemy(glm::vec3 position, bool withNavigationAgent) {
        enemy = &scene->Create("Enemy");
        enemy->node().SetPosition(position);
        if (withNavigationAgent) {
            agent = &enemy->AddComponent<engine::NavMeshAgent>();
        }
        brain = &enemy->AddComponent<Mindrel::Mindrels>();
        statesObject = &scene->Create("States", &enemy->node());
        idle = &AddState<MarkerState>("Idle");
        brain->initialState = idle;
    }

    template <class T>
    T& AddState(const std::string& name) {
        T& state = statesObject->AddComponent<T>();
        state.name = name;
        brain->states.push_back(&state);
        return state;
    }

    // The first frame runs the brain's start, which enters the idle state.
    void Begin(float dt) { Frames(1, dt); }

    // The centre of the first sphere a state draws in the debug view.
    static glm::vec3 DrawnPoint(const engine::Component& state) {
        engine::Gizmos gizmos;
        state.DrawGizmos(gizmos);
        return gizmos.items().empty() ? glm::vec3(std::numeric_limits<float>::quiet_NaN())
                                      : gizmos.items().front().a;
    }

    engine::SceneObject* enemy = nullptr;
    engine::NavMeshAgent* agent = nullptr;
    Mindrel::Mindrels* brain = nullptr;
    engine::SceneObject* statesObject = nullptr;
    MarkerState* idle = nullptr;
};

}  // namespace combat_test
