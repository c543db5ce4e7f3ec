/*
 * Carries a catch from the player's touch to the game-over menu, and later puts the enemy back.
 * OnTriggerEnter moves the run to Caught, then Catch swaps the view to this enemy's camera, stops
 * the registered enemies and, after a delay, lets ShowGameOver pass control to MorvMenuManager.
 * The way back starts at MorvAiManager, which calls ResetAiPosition; UpdateAgentPosition completes
 * it after a wait.
 */
#include "game/flow/morv_ai.h"

#include "agent/mindrels.h"
#include "engine/instance_slot.h"
#include "engine/media/animator.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/registration.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "game/flow/morv_ai_manager.h"
#include "game/flow/morv_audio_manager.h"
#include "game/flow/morv_cam_follow.h"
#include "game/flow/morv_menu_manager.h"

namespace game {

namespace {
constexpr float kHandOverDelay = 1.5f;  // game time from the contact to the flow controller
constexpr float kReturnTime = 1;        // real time at the start point before the brain resumes
}  // namespace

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
    MorvMenuManager* menu = Need<MorvMenuManager>(*this);
    // One catch per run phase: a second enemy touching the player meanwhile changes nothing.
    if (menu && menu->phase() != RunPhase::Playing) {
        return;
    }
    // The phase leaves Playing before Catch runs, and this is what makes the check above turn away
    // the next touch. Without a menu manager the catch still goes ahead.
    if (menu) {
        menu->OnPlayerCaught();
    }
    Catch();
}

void MorvAI::Catch() {
    const bool hasCamera = Has(*this, GameOverCamera, "GameOverCamera");
    // The game-over camera takes over the player's current view before it is switched on, so
    // Morv_Cam_Follow glides from there to the enemy instead of cutting.
    if (hasCamera && Has(*this, MainCamera, "the object named \"MainCamera\"")) {
        const engine::Node& view = MainCamera->node();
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
    // Stops every enemy in the registry, not just the one that made the catch.
    if (MorvAiManager* registry = Need<MorvAiManager>(*this)) {
        registry->StopAi(true);
    }
    if (Has(*this, anim, "animation controller")) {
        anim->SetTrigger("Attack");
    }
    if (MorvAudioManager* music = Need<MorvAudioManager>(*this)) {
        music->PlayMusic(1);
    }
    Invoke("ShowGameOver", kHandOverDelay);
}

void MorvAI::ShowGameOver() {
    // ShowRewardPanel chooses between the reward offer and the game-over menu, and ignores the
    // call if the run has moved on during the delay.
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
    // Turned off before the node is moved and back on only at the end of UpdateAgentPosition, so
    // the agent does not drive the position during the reset.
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
    // The brain is put in "Idle" first, so the agent gets its hold on the position back only after
    // the state change.
    if (Has(*this, mindrel, "agent brain")) {
        mindrel->ChangeActiveStateByName("Idle");
    }
    if (Mildra) {
        Mildra->updatePosition = true;
    }
}

void RegisterAITypes() {
    engine::Register<MorvAI>("game.MorvAI")
        .Field("AiStartPosition", &MorvAI::AiStartPosition)
        .Field("GameOverTarget", &MorvAI::GameOverTarget)
        .Field("AIindex", &MorvAI::AIindex)
        .Field("GameOverCamera", &MorvAI::GameOverCamera)
        .Operation("ShowGameOver", &MorvAI::ShowGameOver)
        .Operation("StopMildra", &MorvAI::StopMildra)
        .Operation("ResetAiPosition", &MorvAI::ResetAiPosition);
}

}  // namespace game
