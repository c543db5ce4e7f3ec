// The level's flow controller: its menu panels and on-screen buttons, and every change of the run's phase
// (pause, caught, the offer of a second chance, game over, finish, leaving). The only game component that
// loads scenes: 0 is the main menu, 1 the level.
#pragma once

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/faults.h"
#include "engine/media/widgets.h"
#include "engine/ref.h"
#include "engine/routine.h"

namespace engine {
class SceneObject;
}  // namespace engine

namespace game {

// The run's phases, as the panels show them.
enum class RunPhase { Playing, Paused, Caught, RewardOffer, GameOver, Finished, Leaving };

// "playing", "paused", "caught", "reward offer", "game over", "finished", "leaving".
const char* RunPhaseName(RunPhase phase);

class MorvMenuManager : public engine::Component {
public:
    static constexpr int kMainMenuScene = 0;
    static constexpr int kLevelScene = 1;

    engine::Ref<engine::SceneObject> RewardPanel;
    engine::Ref<engine::SceneObject> GameOverMenu;
    engine::Ref<engine::SceneObject> PauseMenu;
    engine::Ref<engine::SceneObject> TheEndMenu;
    engine::Ref<engine::SceneObject> TouchControlsCanvas;
    engine::Ref<engine::SceneObject> InteractBtn;
    engine::Ref<engine::SceneObject> DropBtn;
    engine::Ref<engine::SceneObject> PauseBtnAndHUD;
    engine::Ref<engine::Slider> Sensitivity;

    static MorvMenuManager* Instance() { return instance_.get(); }

    void Wake() override;
    void Start() override;
    // The kit's Pause action (Esc, a controller's Start) pauses where the pause button is shown (playing,
    // caught) and resumes from the pause menu.
    void Update() override;
    // The drop button shows exactly while the hand holds something.
    void LateUpdate() override;

    void PauseGame();
    // Back to the phase the pause interrupted: a pause taken while caught leaves the run caught.
    void ResumeGame();
    // Only while the run is under way: not once it is finished, over or offering the second chance.
    void ShowRewardPanel();
    void GameOver();
    void OnRewardSkip();
    void ActivateObjectWithDelay(float delay);
    void GiveReward();
    void Restart();
    void GotoMainMenu();
    // Only while playing.
    void FinishLevel();
    void UpdateSensitivity();
    void ClearPlayerHand();
    void SetInteractBtnActive(bool statue);

    // Shows or hides TouchControlsCanvas (the enemy catch and the cut-scene hooks).
    void ShowTouchControls(bool shown);
    // The enemy catch reports the player caught; contacts count only while the run is playing.
    void OnPlayerCaught();
    RunPhase phase() const { return phase_; }

private:
    friend void RegisterMenuTypes();
    friend void ResetMenuStatics();

    void Stopcutscene();
    engine::Routine Activation(float delay);

    // Playing or caught, or paused from either.
    bool underway() const;
    void ReconcileSensitivity();
    // Shows `panel` in place of the pause button and HUD, and empties the hand of an inventory item.
    void ShowMenuPanel(const engine::Ref<engine::SceneObject>& panel, const char* field);
    void ResetPlayerAndCamera(engine::SceneObject* startLocation);
    // Turns the player's body to the heading of `direction` and the camera level with it.
    void FaceLevel(glm::vec3 direction);
    void Leave(int sceneIndex);
    void ShowAdsOnGameOver();
    // Begins this controller's cut-scene (showing the cursor) or ends it (hiding the cursor), once each.
    void HoldPlayer(bool hold);
    void Show(const engine::Ref<engine::SceneObject>& target, bool shown, const char* field);
    // Logs the new phase and holds the player frozen exactly while the phase is one behind a menu.
    void EnterPhase(RunPhase phase);

    static engine::Ref<MorvMenuManager> instance_;

    engine::Ref<engine::SceneObject> player;
    engine::Ref<engine::SceneObject> mainCamera;
    glm::vec3 initialcampos{0, 1.13f, 0};

    RunPhase phase_ = RunPhase::Playing;
    RunPhase resumePhase_ = RunPhase::Playing;
    bool holdsPlayer_ = false;  // this controller's cut-scene is running
    // Activation routines started before a second chance find this changed and switch nothing, so no
    // game-over menu appears in play.
    int secondChancesGiven_ = 0;
    engine::FaultLatch missingDropButton_;
};

void RegisterMenuTypes();
void ResetMenuStatics();

}  // namespace game
