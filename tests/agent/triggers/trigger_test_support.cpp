#include "agent/triggers/trigger_test_support.h"

namespace trigger_testing {

TriggerTest::TriggerTest() {
    enemy = &scene->Create("Enemy");
    brain = &enemy->AddComponent<Mindrel::Mindrels>();
    statesObject = &scene->Create("States", &enemy->node());
}

engine::SceneObject& TriggerTest::AddPlayer(glm::vec3 position, const std::string& tag) {
    engine::SceneObject& player = scene->Create(tag);
    player.SetTag(tag);
    player.node().SetPosition(position);
    brain->objectFinder->CacheTransforms();
    return player;
}

void TriggerTest::StartIn(Mindrel::BaseState& state, float dt) {
    brain->initialState = state;
    Frames(1, dt);
}

engine::SceneObject& TriggerTest::AddWall(glm::vec3 position, glm::vec3 size, const std::string& name) {
    engine::SceneObject& wall = scene->Create(name);
    wall.node().SetPosition(position);
    wall.AddComponent<engine::BoxCollider>().size = size;
    return wall;
}

}  // namespace trigger_testing
