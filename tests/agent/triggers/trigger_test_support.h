// The arena of the trigger tests: an enemy brain at the origin facing +Z that starts in whichever state a
// test gives it, its states and triggers on a child object, and players it knows of as soon as they exist.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "agent/agent_arena.h"

namespace trigger_testing {

using agent_test::PlainState;

class TriggerTest : public agent_test::AgentArena {
protected:
    TriggerTest();

    // A player (or any tagged object) at `position`; the brain's finder is refreshed to list it.
    engine::SceneObject& AddPlayer(glm::vec3 position, const std::string& tag = "Player");
    // A trigger on the states object.
    template <class T>
    T& AddTrigger() {
        return statesObject->AddComponent<T>();
    }
    // Initialises the trigger with the brain's finder, as the entry of its state does.
    void Init(Mindrel::BaseTrigger& trigger) { trigger.HandleInit(*brain, brain->objectFinder); }
    // The state the brain enters at its start; runs that first frame.
    void StartIn(Mindrel::BaseState& state, float dt = agent_test::kFrame);
};

}  // namespace trigger_testing
