/*
 * Applies one action to the whole list of enemies: each public operation hands a small step to
 * ForEachEnemy, which walks MorvAIsInstances and passes over empty entries. ResetAisPosition is
 * the one that spans time, hiding the enemies at once and leaving their return to ResetingAIs.
 */
#include "game/flow/morv_ai_manager.h"

#include "engine/faults.h"
#include "engine/instance_slot.h"
#include "engine/registration.h"
#include "engine/scene_object.h"

namespace game {

namespace {
constexpr float kEnemiesAwayTime = 5;  // real time the enemies stay away after a second chance
}  // namespace

engine::Ref<MorvAiManager> MorvAiManager::instance_;

void MorvAiManager::Wake() {
    engine::ClaimInstance(instance_, *this);
}

template <class Step>
void MorvAiManager::ForEachEnemy(Step step) {
    engine::FaultLatch emptyEntry;  // one line per call, however many entries are empty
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
        // A missing camera is reported against the enemy that lacks it, and the walk goes on to
        // the rest.
        if (Has(ai, ai.GameOverCamera, "GameOverCamera")) {
            ai.GameOverCamera->SetActive(active);
        }
    });
}

void MorvAiManager::ResetAisPosition() {
    Enabling(false);
    // The routine runs on the manager, as the enemies themselves are inactive during the wait.
    StartRoutine(ResetingAIs());
}

engine::Routine MorvAiManager::ResetingAIs() {
    co_await engine::RealSeconds{kEnemiesAwayTime};
    // All enemies are active again before the first is reset, since ResetAiPosition triggers an
    // animation and starts a routine on the enemy. That routine waits 1 s more, so the brains
    // resume about 5 + 1 = 6 s after the call.
    Enabling(true);
    ForEachEnemy([](MorvAI& ai) { ai.ResetAiPosition(); });
}

void RegisterAiManagerTypes() {
    engine::Register<MorvAiManager>("game.MorvAiManager")
        .Field("MorvAIsInstances", &MorvAiManager::MorvAIsInstances)
        .Operation("StopAi", &MorvAiManager::StopAi)
        .Operation("Enabling", &MorvAiManager::Enabling)
        .Operation("ActivateGameOverCamera", &MorvAiManager::ActivateGameOverCamera)
        .Operation("ResetAisPosition", &MorvAiManager::ResetAisPosition);
}

void ResetAiManagerStatics() {
    MorvAiManager::instance_.Reset();
}

}  // namespace game
