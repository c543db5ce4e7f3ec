// A small arena for the tests of the general-purpose states: navigation-static floors baked into a mesh,
// players, and an enemy brain whose states sit on a child object, with a do-nothing state to come from and
// go to.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "agent/agent.h"
#include "engine/engine.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/navigation.h"
#include "engine/physics/collider.h"
#include "support/test_world.h"

namespace general_state_test {

// A state that does nothing; it counts its visits.
class WaitState : public Mindrel::BaseState {
public:
    int entries = 0;

    std::string DefaultDisplayName() const override { return "Wait"; }
    void Init(Mindrel::Mindrels&) override { ++entries; }
    bool Reason(Mindrel::Mindrels&) override { return true; }
    void Action(Mindrel::Mindrels&) override {}
    void StateEnded(Mindrel::Mindrels&) override {}
};

class GeneralStateTest : public testing_support::WorldTest {
protected:
    static constexpr float kFrame = 1.0f / 60;

    // A navigation-static box whose top face is at `top`, centred on its x and z.
    engine::SceneObject& AddFloor(glm::vec3 top, glm::vec3 size, int layer = 0) {
        engine::SceneObject& floor = scene->Create("Floor");
        floor.SetNavigationStatic(true);
        floor.SetLayer(layer);
        floor.node().SetPosition(top - glm::vec3(0, size.y / 2, 0));
        floor.AddComponent<engine::BoxCollider>().size = size;
        return floor;
    }
    void Bake() { ASSERT_TRUE(scene->navigation().Bake({}).ok()); }

    engine::SceneObject& AddPlayer(glm::vec3 position, const std::string& tag = "Player") {
        engine::SceneObject& player = scene->Create("Player");
        player.SetTag(tag);
        player.node().SetPosition(position);
        return player;
    }

    // Players must exist before this: the brain's finder caches them when it wakes. The enemy faces +Z;
    // its initial state is the "Wait" state.
    void MakeEnemy(glm::vec3 position, bool withNavigationAgent, const std::string& name = "Enemy") {
        enemy = &scene->Create(name);
        enemy->node().SetPosition(position);
        if (withNavigationAgent) {
            agent = &enemy->AddComponent<engine::NavMeshAgent>();
            agent->angularSpeed = 0;
        }
        brain = &enemy->AddComponent<Mindrel::Mindrels>();
        statesObject = &scene->Create("States", &enemy->node());
        wait = &AddState<WaitState>("Wait");
        brain->initialState = wait;
    }

    template <class T>
    T& AddState(const std::string& name) {
        T& state = statesObject->AddComponent<T>();
        state.name = name;
        brain->states.emplace_back(state);
        return state;
    }

    // The first frame starts the brain, which enters the "Wait" state; then the brain enters `state`.
    void Enter(Mindrel::BaseState& state, float dt = kFrame) {
        Frames(1, dt);
        brain->ChangeActiveState(&state);
    }

    glm::vec3 enemyPosition() const { return enemy->node().position(); }
    std::string currentName() const { return brain->currentState() ? brain->currentState()->name : ""; }

    engine::SceneObject* enemy = nullptr;
    engine::NavMeshAgent* agent = nullptr;
    Mindrel::Mindrels* brain = nullptr;
    engine::SceneObject* statesObject = nullptr;
    WaitState* wait = nullptr;
};

}  // namespace general_state_test
