/*
 * Adds to the arena what trigger tests need; the initial state must be set before the first frame,
 * because the brain enters it there.
 */
#include "agent/triggers/trigger_test_support.h"

namespace trigger_testing {

TriggerTest::TriggerTest() : AgentArena({.startsWaiting = false}) {
    MakeEnemy({0, 0, 0}, false);
}

engine::SceneObject& TriggerTest::AddPlayer(glm::vec3 position, const std::string& tag) {
    engine::SceneObject& player = AgentArena::AddPlayer(position, tag);
    // The finder works from a cached list, so a new player stays unknown until this refresh.
    brain->objectFinder->CacheTransforms();
    return player;
}

void TriggerTest::StartIn(Mindrel::BaseState& state, float dt) {
    brain->initialState = state;
    Frames(1, dt);
}

}  // namespace trigger_testing
