#include "game/flow/morv_menu_manager.h"

#include <string>

#include "ads/mediation.h"
#include "engine/instance_slot.h"
#include "engine/log.h"
#include "engine/physics/collider.h"
#include "engine/registration.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/world.h"
#include "game/adverts/morv_ads_controller.h"
#include "game/flow/morv_ai_manager.h"
#include "game/flow/morv_audio_manager.h"
#include "game/objectives/morv_note_book_manager.h"
#include "kit/input_manager.h"
#include "kit/interaction_manager.h"
#include "kit/inventory_item.h"
#include "kit/player_controller.h"
#include "kit/player_start_location.h"

namespace game {

namespace {

constexpr float kSecondChanceFreeze = 0.5f;  // game time from GiveReward until the player moves again

// The phases behind a menu, where the player is frozen in a cut-scene. A caught player is held by the hidden
// touch controls instead.
bool FreezesPlayer(RunPhase phase) {
    return phase == RunPhase::Paused || phase == RunPhase::RewardOffer || phase == RunPhase::GameOver ||
           phase == RunPhase::Finished;
}

}  // namespace

const char* RunPhaseName(RunPhase phase) {
    switch (phase) {
        case RunPhase::Playing:
            return "playing";
        case RunPhase::Paused:
            return "paused";
        case RunPhase::Caught:
            return "caught";
        case RunPhase::RewardOffer:
            return "reward offer";
        case RunPhase::GameOver:
            return "game over";
        case RunPhase::Finished:
            return "finished";
        case RunPhase::Leaving:
            return "leaving";
    }
    return "unknown";
}

engine::Ref<MorvMenuManager> MorvMenuManager::instance_;

void MorvMenuManager::Wake() {
    engine::ClaimInstance(instance_, *this);
}

void MorvMenuManager::Start() {
    player = scene().FindWithTag("Player");
    mainCamera = scene().FindWithTag("MainCamera");
    ReconcileSensitivity();
    Show(TheEndMenu, false, "TheEndMenu");
    Show(PauseMenu, false, "PauseMenu");
    Show(GameOverMenu, false, "GameOverMenu");
    Show(PauseBtnAndHUD, true, "PauseBtnAndHUD");
}

// The slider keeps its scene value when the kit's sensitivity lies outside its range; only the kit moves.
void MorvMenuManager::ReconcileSensitivity() {
    kit::InputManager* input = Need<kit::InputManager>(*this);
    if (!input || !Has(*this, Sensitivity, "Sensitivity")) {
        return;
    }
    const float s = input->lookSensitivity.x;
    const float min = Sensitivity->minValue;
    const float max = Sensitivity->maxValue;
    if (s < min) {
        input->lookSensitivity = {min, min};
    } else if (s > max) {
        input->lookSensitivity = {max, max};
    } else {
        Sensitivity->SetValue(s);
    }
}

void MorvMenuManager::Update() {
    // Without an input manager there is no key to read; start-up has reported it.
    const kit::InputManager* input = kit::InputManager::Instance();
    if (!input || !input->GetButtonDown(kit::Action::Pause)) {
        return;
    }
    if (phase_ == RunPhase::Paused) {
        ResumeGame();
    } else if (phase_ == RunPhase::Playing || phase_ == RunPhase::Caught) {
        PauseGame();
    }
}

void MorvMenuManager::LateUpdate() {
    kit::InteractionManager* hands = kit::InteractionManager::Instance();
    if (!DropBtn || !hands) {
        ReportFault(missingDropButton_, *this, "DropBtn is not set or no InteractionManager");
        return;
    }
    const bool holding = hands->heldObject() != nullptr;
    if (DropBtn->activeSelf() != holding) {
        DropBtn->SetActive(holding);
    }
}

// ---- Pause ----

void MorvMenuManager::PauseGame() {
    if (phase_ != RunPhase::Paused) {
        resumePhase_ = phase_;
    }
    EnterPhase(RunPhase::Paused);
    Show(PauseMenu, true, "PauseMenu");
    Show(PauseBtnAndHUD, false, "PauseBtnAndHUD");
}

void MorvMenuManager::ResumeGame() {
    if (phase_ == RunPhase::Paused) {
        EnterPhase(resumePhase_);
    }
    Show(PauseMenu, false, "PauseMenu");
    Show(PauseBtnAndHUD, true, "PauseBtnAndHUD");
}

// ---- Caught, reward offer, game over ----

void MorvMenuManager::OnPlayerCaught() {
    EnterPhase(RunPhase::Caught);
}

void MorvMenuManager::ShowRewardPanel() {
    // A hand-over that comes after the run has moved on (the level finished, say) must not put a menu over
    // it.
    if (!underway()) {
        return;
    }
    // The hand-over may arrive while the player paused during the catch: the run moves on without it.
    if (phase_ == RunPhase::Paused) {
        Show(PauseMenu, false, "PauseMenu");
    }
    if (MorvAdsController::IsFirstChance && ads::Mediation::Get().IsRewardedVideoAvailable()) {
        EnterPhase(RunPhase::RewardOffer);
        ShowMenuPanel(RewardPanel, "RewardPanel");
        return;
    }
    GameOver();
    ShowAdsOnGameOver();
}

bool MorvMenuManager::underway() const {
    const RunPhase beneathPause = phase_ == RunPhase::Paused ? resumePhase_ : phase_;
    return beneathPause == RunPhase::Playing || beneathPause == RunPhase::Caught;
}

void MorvMenuManager::GameOver() {
    EnterPhase(RunPhase::GameOver);
    ShowMenuPanel(GameOverMenu, "GameOverMenu");
}

void MorvMenuManager::OnRewardSkip() {
    EnterPhase(RunPhase::GameOver);
    Show(GameOverMenu, true, "GameOverMenu");
    Show(RewardPanel, false, "RewardPanel");
}

void MorvMenuManager::ActivateObjectWithDelay(float delay) {
    StartRoutine(Activation(delay));
}

engine::Routine MorvMenuManager::Activation(float delay) {
    const int secondChancesBefore = secondChancesGiven_;
    co_await engine::RealSeconds{delay};
    // A second chance given meanwhile has put the player back in play: no game-over menu over it.
    if (secondChancesGiven_ == secondChancesBefore) {
        OnRewardSkip();
    }
}

// ---- Second chance ----

void MorvMenuManager::GiveReward() {
    ++secondChancesGiven_;
    Show(GameOverMenu, false, "GameOverMenu");
    Show(RewardPanel, false, "RewardPanel");
    engine::SceneObject* startLocation = kit::PlayerStartLocation::Find(scene());
    MorvAiManager* registry = Need<MorvAiManager>(*this);
    if (registry) {
        registry->ResetAisPosition();
    }
    ResetPlayerAndCamera(startLocation);
    Show(PauseBtnAndHUD, true, "PauseBtnAndHUD");
    ClearPlayerHand();
    if (MorvAudioManager* music = Need<MorvAudioManager>(*this)) {
        music->PlayMusic(0);
    }
    if (registry) {
        registry->ActivateGameOverCamera(false);
    }
    Invoke("Stopcutscene", kSecondChanceFreeze);
}

void MorvMenuManager::Stopcutscene() {
    // Paused meanwhile: the pause keeps the player frozen, and resuming returns to play.
    if (phase_ == RunPhase::Paused) {
        resumePhase_ = RunPhase::Playing;
        return;
    }
    EnterPhase(RunPhase::Playing);
}

void MorvMenuManager::ResetPlayerAndCamera(engine::SceneObject* startLocation) {
    const bool hasPlayer = Has(*this, player, "the object tagged \"Player\"");
    if (startLocation && hasPlayer) {
        player->node().SetPosition(startLocation->node().position());
    }
    if (Has(*this, mainCamera, "the object tagged \"MainCamera\"")) {
        // A camera riding the player takes its reset place on the player: at the world's origin it would
        // watch, and reach for things, from across the house.
        engine::Node& view = mainCamera->node();
        if (view.parent()) {
            view.SetLocalPosition(initialcampos);
        } else {
            view.SetPosition(initialcampos);
        }
    }
    if (hasPlayer) {
        FaceLevel(startLocation ? startLocation->node().forward() : player->node().forward());
    }
}

// The view turns through the kit's view-turning operation, as a teleport turns it, so that the look
// controller turns on from the new view at the next look input instead of swinging back to the old one.
void MorvMenuManager::FaceLevel(glm::vec3 direction) {
    auto* controller = player->GetComponent<kit::PlayerController>();
    if (!controller) {
        ReportFault(*this, "the player has no PlayerController; the view is not reset");
        return;
    }
    // A point straight ahead at the camera's height: the body takes the heading, the camera looks level.
    const glm::vec3 body = player->node().position();
    const float eyeHeight = mainCamera ? mainCamera->node().position().y : body.y;
    controller->MorvTeleport({body.x + direction.x, eyeHeight, body.z + direction.z});
}

// ---- Leaving, finishing ----

void MorvMenuManager::Restart() {
    Leave(kLevelScene);
}

void MorvMenuManager::GotoMainMenu() {
    Leave(kMainMenuScene);
}

void MorvMenuManager::Leave(int sceneIndex) {
    EnterPhase(RunPhase::Leaving);
    ResetPlayerAndCamera(kit::PlayerStartLocation::Find(scene()));
    ClearPlayerHand();
    MorvAdsController::IsFirstChance = true;
    MorvNoteBookManager::FoundNotebook = 0;
    world().RequestSceneLoad(sceneIndex);
}

void MorvMenuManager::FinishLevel() {
    // A caught player reaching the finish within the catch's hand-over is still caught.
    if (phase_ != RunPhase::Playing) {
        return;
    }
    EnterPhase(RunPhase::Finished);
    ShowMenuPanel(TheEndMenu, "TheEndMenu");
    ShowAdsOnGameOver();
}

void MorvMenuManager::ShowAdsOnGameOver() {
    if (MorvAdsController* adverts = Need<MorvAdsController>(*this)) {
        adverts->ShowAdsOnGameOver();
    }
}

// ---- Controls ----

void MorvMenuManager::UpdateSensitivity() {
    kit::InteractionManager* hands = Need<kit::InteractionManager>(*this);
    if (hands && Has(*this, Sensitivity, "Sensitivity")) {
        hands->ChangeLookSensitivityFromMenu(Sensitivity->value());
    }
}

void MorvMenuManager::ClearPlayerHand() {
    kit::InteractionManager* hands = Need<kit::InteractionManager>(*this);
    if (!hands || hands->heldKind() != kit::HeldKind::InventoryItem) {
        return;
    }
    if (auto* item = hands->heldObject()->GetComponent<kit::InventoryItem>()) {
        hands->AddToInventory(*item);
        hands->ClearHeldObject();
    }
}

void MorvMenuManager::ShowTouchControls(bool shown) {
    Show(TouchControlsCanvas, shown, "TouchControlsCanvas");
}

void MorvMenuManager::SetInteractBtnActive(bool statue) {
    Show(InteractBtn, statue, "InteractBtn");
}

// ---- Helpers ----

void MorvMenuManager::ShowMenuPanel(const engine::Ref<engine::SceneObject>& panel, const char* field) {
    Show(panel, true, field);
    Show(PauseBtnAndHUD, false, "PauseBtnAndHUD");
    ClearPlayerHand();
}

// One cut-scene for the whole of a frozen stretch, however many phases it passes through: the kit counts
// its holders, and a second begin here would outlast the end that closes the stretch.
void MorvMenuManager::HoldPlayer(bool hold) {
    if (hold == holdsPlayer_) {
        return;
    }
    kit::InteractionManager* hands = Need<kit::InteractionManager>(*this);
    if (!hands) {
        return;
    }
    holdsPlayer_ = hold;
    if (hold) {
        hands->BeginCutScene(true);
    } else {
        hands->EndCutScene(true);
    }
}

void MorvMenuManager::Show(const engine::Ref<engine::SceneObject>& target, bool shown, const char* field) {
    if (Has(*this, target, field)) {
        target->SetActive(shown);
    }
}

void MorvMenuManager::EnterPhase(RunPhase phase) {
    if (phase_ != phase) {
        phase_ = phase;
        log().Info(std::string("Run phase: ") + RunPhaseName(phase));
    }
    HoldPlayer(FreezesPlayer(phase));
}

// ---- Registration ----

void RegisterMenuTypes() {
    engine::Register<MorvMenuManager>("game.MorvMenuManager")
        .Field("RewardPanel", &MorvMenuManager::RewardPanel)
        .Field("GameOverMenu", &MorvMenuManager::GameOverMenu)
        .Field("PauseMenu", &MorvMenuManager::PauseMenu)
        .Field("TheEndMenu", &MorvMenuManager::TheEndMenu)
        .Field("TouchControlsCanvas", &MorvMenuManager::TouchControlsCanvas)
        .Field("InteractBtn", &MorvMenuManager::InteractBtn)
        .Field("DropBtn", &MorvMenuManager::DropBtn)
        .Field("PauseBtnAndHUD", &MorvMenuManager::PauseBtnAndHUD)
        .Field("Sensitivity", &MorvMenuManager::Sensitivity)
        .Operation("PauseGame", &MorvMenuManager::PauseGame)
        .Operation("ResumeGame", &MorvMenuManager::ResumeGame)
        .Operation("ShowRewardPanel", &MorvMenuManager::ShowRewardPanel)
        .Operation("GameOver", &MorvMenuManager::GameOver)
        .Operation("OnRewardSkip", &MorvMenuManager::OnRewardSkip)
        .Operation("ActivateObjectWithDelay", &MorvMenuManager::ActivateObjectWithDelay)
        .Operation("GiveReward", &MorvMenuManager::GiveReward)
        .Operation("Restart", &MorvMenuManager::Restart)
        .Operation("GotoMainMenu", &MorvMenuManager::GotoMainMenu)
        .Operation("FinishLevel", &MorvMenuManager::FinishLevel)
        .Operation("UpdateSensitivity", &MorvMenuManager::UpdateSensitivity)
        .Operation("ClearPlayerHand", &MorvMenuManager::ClearPlayerHand)
        .Operation("SetInteractBtnActive", &MorvMenuManager::SetInteractBtnActive)
        .Operation("Stopcutscene", &MorvMenuManager::Stopcutscene);
}

void ResetMenuStatics() {
    MorvMenuManager::instance_.Reset();
}

}  // namespace game
