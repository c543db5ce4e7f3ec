// An enemy's catch of the player and its reset after a second chance.
#pragma once

#include "engine/component.h"
#include "engine/faults.h"
#include "engine/ref.h"
#include "engine/routine.h"

namespace engine {
class Animator;
class NavMeshAgent;
class Node;
class SceneObject;
}  // namespace engine

namespace Mindrel {
class Mindrels;
}

namespace game {

// On each enemy: the player's body entering its trigger volume is the catch, shown through its game-over
// camera; after a second chance it goes back to its start point.
class MorvAI : public engine::Component {
public:
    engine::Ref<engine::Node> AiStartPosition;
    engine::Ref<engine::Node> GameOverTarget;
    int AIindex = 0;
    engine::Ref<engine::SceneObject> GameOverCamera;

    void Start() override;
    // The player's body in the trigger volume: the catch.
    void OnTriggerEnter(engine::Collider& other) override;

    void StopMildra(bool value);
    // Back at the start point with the "Restart" animation; the brain goes to "Idle" 1 s of real time later.
    void ResetAiPosition();

private:
    friend void RegisterAITypes();

    void Catch();
    void ShowGameOver();
    engine::Routine UpdateAgentPosition();

    engine::Ref<engine::NavMeshAgent> Mildra;
    engine::Ref<engine::SceneObject> MainCamera;
    engine::Ref<engine::Animator> anim;
    engine::Ref<Mindrel::Mindrels> mindrel;
};

void RegisterAITypes();

}  // namespace game
