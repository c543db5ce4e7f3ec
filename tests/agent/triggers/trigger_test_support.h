// A small agent for trigger tests: an enemy brain at the origin facing +Z, its states on a child object,
// players added where a test wants them, and a state that does nothing of its own.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "agent/agent.h"
#include "engine/engine.h"
#include "support/test_world.h"

namespace trigger_testing {

// Does nothing on entry, reasoning, acting or leaving, so a test sees only what its triggers do.
class PlainState : public Mindrel::BaseState {
  public:
    void Init(Mindrel::Mindrels&) override {}
    bool Reason(Mindrel::Mindrels&) override { return true; }
    void Action(Mindrel::Mindrels&) override {}
    void StateEnded(Mindrel::Mindrels&) override {}
};

class TriggerTest : public testing_support::WorldTest {
  protected:
    TriggerTest();

    // A player (or any tagged object) at `position`; the brain's finder is refreshed to list it.
    engine::SceneObject& AddPlayer(glm::vec3 position, const std::string& tag = "Player");
    // A trigger on the states object.
    template <class T>
    T& AddTrigger() {
        return statesObject->AddComponent<T>();
    }
    template <class T = PlainState>
    T& AddState(const std::string& name) {
        T& state = statesObject->AddComponent<T>();
        state.name = name;
        brain->states.emplace_back(state);
        return state;
    }
    // Initialises the trigger with the brain's finder, as the entry of its state does.
    void Init(Mindrel::BaseTrigger& trigger) { trigger.HandleInit(*brain, brain->objectFinder); }
    // The state the brain enters at its start; runs that first frame.
    void StartIn(Mindrel::BaseState& state, float dt = 1.0f / 60);
    // A solid box collider (a wall) centred at `position`.
    engine::SceneObject& AddWall(glm::vec3 position, glm::vec3 size, const std::string& name = "Wall");

    engine::SceneObject* enemy;
    Mindrel::Mindrels* brain;
    engine::SceneObject* statesObject;
};

}  // namespace trigger_testing
