/*
 * Runs a catch from contact to game over and puts the enemies back afterwards. The trigger tells
 * the menu manager, then Catch switches cameras, publishes the enemy's index, stops the enemies
 * and hands over to the reward panel after a delay. The camera follower reads that shared index
 * after each frame's updates and eases toward the enemy's target. A reset hides the enemies,
 * waits, shows them and sends each one home, where its own routine resumes the brain.
 */
#include "game/flow/enemy_catch.h"

#include <algorithm>
#include <string>

#include "agent/mindrels.h"
#include "engine/media/animator.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/registration.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "game/flow/morv_menu_manager.h"
#include "game/flow/settings.h"

namespace game {

namespace {
constexpr float kHandOverDelay = 1.5f;  // game time from the contact to the flow controller
constexpr float kEnemiesAwayTime = 5;   // real time the enemies stay away after a second chance
constexpr float kReturnTime = 1;        // real time at the start point before the brain resumes
}  // namespace

// ---- MorvAI ----

void MorvAI::Start() {
    if (Has(*this, GameOverCamera, "GameOverCamera")) {
        GameOverCamera->SetActive(false);
    }
    MainCamera = scene().Find("MainCamera");
    Mildra = object().GetComponent<engine::NavMeshAgent>();
    anim = object().GetComponentInChildren<engine::Animator>();
    mindrel = object().GetComponent<Mindrel::Mindrels>();
}

void MorvAI::OnTriggerEnter(engine::Collider& other) {
    if (!other.object().CompareTag("Player")) {
        return;
    }
    // Without a menu manager there is no phase to check, and the catch still goes ahead.
    MorvMenuManager* menu = Need<MorvMenuManager>(*this);
    // One catch per run phase: a second enemy touching the player meanwhile changes nothing.
    if (menu && menu->phase() != RunPhase::Playing) {
        return;
    }
    if (menu) {
        menu->OnPlayerCaught();
    }
    Catch();
}

void MorvAI::Catch() {
    const bool hasCamera = Has(*this, GameOverCamera, "GameOverCamera");
    if (hasCamera && Has(*this, MainCamera, "the object named \"MainCamera\"")) {
        const engine::Node& view = MainCamera->node();
        // The game-over camera takes the main camera's pose before it is switched on, so the
        // picture does not jump and the follower starts its swing from there.
        GameOverCamera->node().SetPositionAndRotation(view.position(), view.rotation());
    }
    if (MorvMenuManager* menu = MorvMenuManager::Instance()) {
        menu->ShowTouchControls(false);
    }
    if (hasCamera) {
        GameOverCamera->SetActive(true);
    }
    // After the activation: waking the camera's follower clears the index.
    Morv_Cam_Follow::index = AIindex;
    if (MorvAiManager* registry = Need<MorvAiManager>(*this)) {
        registry->StopAi(true);
    }
    if (Has(*this, anim, "animation controller")) {
        anim->SetTrigger("Attack");
    }
    if (MorvAudioManager* music = Need<MorvAudioManager>(*this)) {
        music->PlayMusic(1);
    }
    // Called by name: a rename of ShowGameOver has to reach this string and its registration.
    Invoke("ShowGameOver", kHandOverDelay);
}

void MorvAI::ShowGameOver() {
    if (MorvMenuManager* menu = Need<MorvMenuManager>(*this)) {
        menu->ShowRewardPanel();
    }
}

void MorvAI::StopMildra(bool value) {
    if (Has(*this, Mildra, "navigation agent")) {
        Mildra->SetIsStopped(value);
    }
}

void MorvAI::ResetAiPosition() {
    // Position updates from the agent go off before the node is moved and stay off until
    // UpdateAgentPosition, so the agent does not write its own position over the start point.
    if (Mildra) {
        Mildra->updatePosition = false;
    }
    if (Has(*this, AiStartPosition, "AiStartPosition")) {
        node().SetPosition(AiStartPosition->position());
    }
    if (Has(*this, anim, "animation controller")) {
        anim->SetTrigger("Restart");
    }
    StartRoutine(UpdateAgentPosition());
}

engine::Routine MorvAI::UpdateAgentPosition() {
    co_await engine::RealSeconds{kReturnTime};
    if (Has(*this, mindrel, "agent brain")) {
        mindrel->ChangeActiveStateByName("Idle");
    }
    if (Mildra) {
        Mildra->updatePosition = true;
    }
}

// ---- MorvAiManager ----

engine::Ref<MorvAiManager> MorvAiManager::instance_;

void MorvAiManager::Wake() {
    // A manager that wakes later takes the slot over from an earlier one.
    instance_ = this;
}

template <class Step>
void MorvAiManager::ForEachEnemy(Step step) {
    engine::FaultLatch emptyEntry;  // one line per call, however many entries are empty
    // The walk iterates the list itself, so a step must not add or remove entries.
    for (const engine::Ref<MorvAI>& enemy : MorvAIsInstances) {
        if (MorvAI* ai = enemy.get()) {
            step(*ai);
        } else {
            ReportFault(emptyEntry, *this, "an entry of MorvAIsInstances names no enemy");
        }
    }
}

void MorvAiManager::StopAi(bool stop) {
    ForEachEnemy([stop](MorvAI& ai) { ai.StopMildra(stop); });
}

void MorvAiManager::Enabling(bool active) {
    ForEachEnemy([active](MorvAI& ai) { ai.object().SetActive(active); });
}

void MorvAiManager::ActivateGameOverCamera(bool active) {
    ForEachEnemy([active](MorvAI& ai) {
        if (Has(ai, ai.GameOverCamera, "GameOverCamera")) {
            ai.GameOverCamera->SetActive(active);
        }
    });
}

void MorvAiManager::ResetAisPosition() {
    Enabling(false);
    // The wait runs on the manager rather than on the enemies, whose objects have just been
    // switched off.
    StartRoutine(ResetingAIs());
}

engine::Routine MorvAiManager::ResetingAIs() {
    co_await engine::RealSeconds{kEnemiesAwayTime};
    Enabling(true);
    // Comes after the enemies are active again, because the reset sets an animator trigger and
    // starts a routine on them. With its further 1 s, a brain reaches "Idle" about 5 + 1 = 6 s of
    // real time after the reset began.
    ForEachEnemy([](MorvAI& ai) { ai.ResetAiPosition(); });
}

// ---- Morv_Cam_Follow ----

int Morv_Cam_Follow::index = -1;

void Morv_Cam_Follow::Wake() {
    index = -1;
}

void Morv_Cam_Follow::LateUpdate() {
    if (index >= 0) {
        MoveCam(index);
    }
}

void Morv_Cam_Follow::MoveCam(int i) {
    // The sign is tested before the cast, since a negative int turns into a huge size_t. The last
    // term catches an empty entry.
    const bool inList = i >= 0 && static_cast<size_t>(i) < MorvAIs.size() && MorvAIs[static_cast<size_t>(i)];
    MorvAI* enemy = inList ? MorvAIs[static_cast<size_t>(i)].get() : nullptr;
    if (!enemy || !enemy->GameOverTarget) {
        ReportFault(badTarget_, *this,
                      "MorvAIs has no enemy " + std::to_string(i) + " with a GameOverTarget");
        return;
    }
    const engine::Node& target = *enemy->GameOverTarget;
    // The share of the remaining way covered this frame: at a damping of 15 and a 0.02 s frame,
    // 0.3. A 0.1 s frame gives 1.5, which the clamp cuts to 1 so the camera lands on the target
    // instead of passing it.
    const float t = std::clamp(time().deltaTime * morvrotationDamping, 0.0f, 1.0f);
    glm::quat to = target.rotation();
    const glm::quat from = node().rotation();
    if (glm::dot(from, to) < 0) {
        to = -to;  // the short way round
    }
    // Blending two different unit quaternions gives one shorter than 1, so the sum is normalized
    // to stay a rotation.
    node().SetPositionAndRotation(glm::mix(node().position(), target.position(), t),
                                  glm::normalize(from * (1 - t) + to * t));
}

// ---- Registration ----

void RegisterEnemyCatchTypes() {
    // ShowGameOver is private; the friend declaration in the class is what lets it be registered
    // here.
    engine::Register<MorvAI>("game.MorvAI")
        .Field("AiStartPosition", &MorvAI::AiStartPosition)
        .Field("GameOverTarget", &MorvAI::GameOverTarget)
        .Field("AIindex", &MorvAI::AIindex)
        .Field("GameOverCamera", &MorvAI::GameOverCamera)
        .Operation("ShowGameOver", &MorvAI::ShowGameOver)
        .Operation("StopMildra", &MorvAI::StopMildra)
        .Operation("ResetAiPosition", &MorvAI::ResetAiPosition);
    engine::Register<MorvAiManager>("game.MorvAiManager")
        .Field("MorvAIsInstances", &MorvAiManager::MorvAIsInstances)
        .Operation("StopAi", &MorvAiManager::StopAi)
        .Operation("Enabling", &MorvAiManager::Enabling)
        .Operation("ActivateGameOverCamera", &MorvAiManager::ActivateGameOverCamera)
        .Operation("ResetAisPosition", &MorvAiManager::ResetAisPosition);
    engine::Register<Morv_Cam_Follow>("game.Morv_Cam_Follow")
        .Field("MorvAIs", &Morv_Cam_Follow::MorvAIs)
        .Field("morvrotationDamping", &Morv_Cam_Follow::morvrotationDamping)
        .Operation("MoveCam", &Morv_Cam_Follow::MoveCam);
}

void ResetEnemyCatchStatics() {
    MorvAiManager::instance_.Reset();
    Morv_Cam_Follow::index = -1;
}

}  // namespace game
