// The enemies' catch of the player and their reset after a second chance: MorvAI on each enemy, the
// MorvAiManager registry that moves all enemies at once, and Morv_Cam_Follow, which swings the game-over
// camera onto the catching enemy's camera target.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/faults.h"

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
    friend void RegisterEnemyCatchTypes();

    void Catch();
    void ShowGameOver();
    engine::Routine UpdateAgentPosition();

    engine::Ref<engine::NavMeshAgent> Mildra;
    engine::Ref<engine::SceneObject> MainCamera;
    engine::Ref<engine::Animator> anim;
    engine::Ref<Mindrel::Mindrels> mindrel;
};

// The registry of every enemy of the level; group operations walk MorvAIsInstances in list order.
class MorvAiManager : public engine::Component {
public:
    std::vector<engine::Ref<MorvAI>> MorvAIsInstances;

    static MorvAiManager* Instance() { return instance_.get(); }

    void Wake() override;
    void StopAi(bool stop);
    void Enabling(bool active);
    void ActivateGameOverCamera(bool active);
    // Every enemy vanishes now and is back at its start 5 s of real time later.
    void ResetAisPosition();

private:
    friend void RegisterEnemyCatchTypes();
    friend void ResetEnemyCatchStatics();

    engine::Routine ResetingAIs();
    // Calls `step` on each listed enemy; an entry whose enemy is gone is skipped with one line per walk.
    template <class Step>
    void ForEachEnemy(Step step);

    static engine::Ref<MorvAiManager> instance_;
};

// On each game-over camera: after every frame's updates it moves toward the target of the enemy `index`.
class Morv_Cam_Follow : public engine::Component {
public:
    std::vector<engine::Ref<MorvAI>> MorvAIs;
    // Which enemy's target to follow; negative for none. Shared by all followers, set by the catch.
    static int index;
    float morvrotationDamping = 15;

    void Wake() override;
    void LateUpdate() override;
    void MoveCam(int i);

private:
    engine::FaultLatch badTarget_;
};

void RegisterEnemyCatchTypes();
void ResetEnemyCatchStatics();

}  // namespace game
