/*
 * Takes a run through its phases, from start-up over pause, catch, second chance and finish to
 * leaving the level. The tests steer it by the menu manager's operations, the player's position,
 * Esc and the advert controller, then read back the phase, the active panels, the cut-scene flag
 * and the enemies' agents. The static IsFirstChance decides whether a catch ends in the reward
 * offer or in game over. A wait of 1.6 s lets a catch hand over by itself, and where later checks
 * depend on the phase reached, it is asserted first.
 */
#include "game/flow/morv_menu_manager.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "agent/base_state.h"
#include "game/adverts/morv_ads_controller.h"
#include "game/flow/flow_level.h"
#include "game/flow/morv_ai.h"
#include "game/flow/morv_finish_trigger.h"
#include "game/flow/morv_settings.h"
#include "game/objectives/morv_note_book_manager.h"
#include "kit/door.h"
#include "kit/input_manager.h"
#include "kit/interaction_manager.h"
#include "kit/inventory_item.h"
#include "touch/keys.h"
#include "touch/touch_input.h"

namespace flow_test {
namespace {

using game::MorvAdsController;
using game::RunPhase;

// ---- Start-up: the look sensitivity against the slider's range ----

struct SensitivityCase {
    // Becomes part of the test's name, so it must be unique and consist of letters, digits or
    // underscores.
    const char* name;
    float kitSensitivity;
    float expectedKit;
    float expectedSlider;
};

class SensitivityReconciliation : public FlowTest, public testing::WithParamInterface<SensitivityCase> {};

// The slider runs from 0.5 to 10 and stands at 5 in the scene. A kit value outside that range is
// clamped and the slider stays put: 0.2 gives 0.5 and 12 gives 10, with the slider still at 5. A
// value inside it wins over the slider, so 3 moves the slider to 3.
TEST_P(SensitivityReconciliation, ClampsTheKitOrMovesTheSlider) {
    const SensitivityCase& c = GetParam();
    LoadLevel({.lookSensitivity = c.kitSensitivity});
    EXPECT_EQ(kit::InputManager::Instance()->lookSensitivity, glm::vec2(c.expectedKit));
    EXPECT_FLOAT_EQ(Object("Sensitivity").GetComponent<engine::Slider>()->value(), c.expectedSlider);
}

INSTANTIATE_TEST_SUITE_P(Cases, SensitivityReconciliation,
                         testing::Values(SensitivityCase{"BelowTheRange", 0.2f, 0.5f, 5},
                                         SensitivityCase{"AboveTheRange", 12, 10, 5},
                                         SensitivityCase{"InsideTheRange", 3, 3, 3}),
                         [](const testing::TestParamInfo<SensitivityCase>& info) { return info.param.name; });

TEST_F(FlowTest, StartUpHidesTheMenusAndShowsThePauseButton) {
    LoadLevel();
    EXPECT_FALSE(Shown("TheEndMenu"));
    EXPECT_FALSE(Shown("PauseMenu"));
    EXPECT_FALSE(Shown("GameOverMenu"));
    EXPECT_TRUE(Shown("PauseBtnAndHUD"));
    EXPECT_FALSE(Shown("RewardPanel"));  // keeps its scene state
    EXPECT_EQ(Menu().phase(), RunPhase::Playing);
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(FlowTest, TheSliderSetsTheKitSensitivity) {
    LoadLevel();
    // SetValue goes through the scene's onValueChanged entry, so this covers the wiring to
    // UpdateSensitivity as well as the method; both axes get the one value.
    Object("Sensitivity").GetComponent<engine::Slider>()->SetValue(7);
    EXPECT_EQ(kit::InputManager::Instance()->lookSensitivity, glm::vec2(7));
}

// ---- The hand ----

// Runs a step of a test inside a frame's updates.
class FrameProbe : public engine::Component {
public:
    std::function<void()> step;
    void Update() override {
        if (step) {
            // The step is taken out before it runs, so it happens once only, and a step that sets
            // a new one does not have it wiped afterwards.
            std::exchange(step, nullptr)();
        }
    }
};

TEST_F(FlowTest, TheDropButtonFollowsTheHandInTheSameFrame) {
    LoadLevel();
    engine::SceneObject& cup = world.scene().Create("Cup");
    auto& pickable = cup.AddComponent<kit::Pickable>();
    auto& probe = world.scene().Create("Probe").AddComponent<FrameProbe>();
    auto* hands = kit::InteractionManager::Instance();

    // Picking up inside a frame's updates, not between frames, means the button is right only if
    // the menu looks at the hand after this change and within the same frame.
    probe.step = [&] { EXPECT_TRUE(hands->PickUp(pickable)); };
    Frames(1);
    EXPECT_TRUE(Shown("DropBtn"));

    probe.step = [&] { hands->PutDown(false); };
    Frames(1);
    EXPECT_FALSE(Shown("DropBtn"));
}

TEST_F(FlowTest, WithoutItsDropButtonTheMenuSaysSoOnceHoweverManyFramesRun) {
    LoadLevel();
    Menu().DropBtn = nullptr;
    Frames(30);
    EXPECT_EQ(Errors(), 1u);
    EXPECT_TRUE(world.log().Contains(
        engine::LogLevel::Error, "MorvMenuManager on 'Flow': DropBtn is not set or no InteractionManager"));
}

TEST_F(FlowTest, GameOverPutsAnInventoryItemAwayButNothingElse) {
    LoadLevel();
    auto* hands = kit::InteractionManager::Instance();
    auto& key = world.scene().Create("Key").AddComponent<kit::InventoryItem>();
    ASSERT_TRUE(hands->PickUp(key));
    Menu().GameOver();
    EXPECT_EQ(hands->heldObject(), nullptr);
    ASSERT_EQ(hands->inventory().size(), 1u);
    EXPECT_EQ(hands->inventory()[0].get(), &key);

    auto& vase = world.scene().Create("Vase").AddComponent<kit::Pickable>();
    ASSERT_TRUE(hands->PickUp(vase));
    Menu().GameOver();
    EXPECT_EQ(hands->heldObject(), &vase.object());
    // Still one: the vase stays in the hand instead of being stowed, and the second game over does
    // not store the key again.
    EXPECT_EQ(hands->inventory().size(), 1u);
}

// ---- Phases ----

TEST_F(FlowTest, ThePhasesAreLoggedAsTheRunGoesThroughThem) {
    LoadLevel();
    Menu().PauseGame();
    EXPECT_TRUE(Shown("PauseMenu"));
    EXPECT_FALSE(Shown("PauseBtnAndHUD"));
    EXPECT_TRUE(kit::InteractionManager::Instance()->inCutScene());
    Menu().ResumeGame();
    EXPECT_FALSE(kit::InteractionManager::Instance()->inCutScene());
    TouchEnemy(0);
    RealSeconds(1.6f);
    Menu().OnRewardSkip();
    EXPECT_TRUE(Shown("GameOverMenu"));
    EXPECT_FALSE(Shown("RewardPanel"));

    std::vector<std::string> phases;
    for (const engine::LogLine& line : world.log().Lines()) {
        if (line.text.starts_with("Run phase: ")) {
            // Cuts off the prefix "Run phase: ", which is 11 characters long.
            phases.push_back(line.text.substr(11));
        }
    }
    // The list begins with the pause because the phase the level starts in leaves no line.
    EXPECT_EQ(phases, (std::vector<std::string>{"paused", "playing", "caught", "reward offer", "game over"}));
}

TEST_F(FlowTest, ThePlayerAtTheFinishEndsTheLevel) {
    LoadLevel();
    engine::SceneObject& crate = world.scene().Create("Crate");
    crate.AddComponent<engine::BoxCollider>();
    crate.node().SetPosition(Object("Finish").node().position());
    Frames(1);
    EXPECT_FALSE(Shown("TheEndMenu")) << "only the player finishes";

    Object("Player").node().SetPosition(Object("Finish").node().position());
    Frames(1);
    EXPECT_EQ(Menu().phase(), RunPhase::Finished);
    EXPECT_TRUE(Shown("TheEndMenu"));
    EXPECT_FALSE(Shown("PauseBtnAndHUD"));
    EXPECT_TRUE(kit::InteractionManager::Instance()->inCutScene());
}

// Esc (and a controller's Start) feeds the kit's Pause action: it pauses where the pause button does, and
// resumes from the pause menu.
TEST_F(FlowTest, ThePauseKeyPausesAndResumesWhereThePauseButtonWorks) {
    // `reach` brings a freshly loaded level into the phase `before`; one press of Esc must then
    // lead to `after`. Where the key has no effect, as in game over and finished, the two are
    // equal.
    struct Case {
        const char* name;
        std::function<void()> reach;
        RunPhase before;
        RunPhase after;
    };
    const Case cases[] = {
        {"playing", [] {}, RunPhase::Playing, RunPhase::Paused},
        {"paused", [this] { PressPause(); }, RunPhase::Paused, RunPhase::Playing},
        {"caught",
         [this] {
             TouchEnemy(0);
             Frames(1);
         },
         RunPhase::Caught, RunPhase::Paused},
        {"game over", [this] { Menu().GameOver(); }, RunPhase::GameOver, RunPhase::GameOver},
        {"finished",
         [this] {
             Object("Player").node().SetPosition(Object("Finish").node().position());
             Frames(1);
         },
         RunPhase::Finished, RunPhase::Finished},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from a new level in the same world. The lambdas look their objects up
        // by name when they run, so they do not hold on to objects of the previous level.
        LoadLevel();
        c.reach();
        ASSERT_EQ(Menu().phase(), c.before);
        PressPause();
        EXPECT_EQ(Menu().phase(), c.after);
        // Checked both ways: the menu must be open when the run is paused and closed in every
        // other outcome.
        EXPECT_EQ(Shown("PauseMenu"), c.after == RunPhase::Paused);
    }
}

// ---- Caught, second chance, game over ----

TEST_F(FlowTest, CaughtASecondTimeInARunGoesStraightToGameOver) {
    LoadLevel();
    TouchEnemy(0);
    RealSeconds(1.6f);
    ASSERT_EQ(Menu().phase(), RunPhase::RewardOffer);
    EXPECT_TRUE(Shown("RewardPanel"));

    MorvAdsController::IsFirstChance = false;  // the video was watched to the end
    Menu().GiveReward();
    // Outlasts the whole return: the enemies reappear after 5 s and their brains go from Watch to
    // Idle about 1 s later. Enemy 1 has to be active again for the next contact.
    RealSeconds(6.5f);  // the enemies are back
    ASSERT_EQ(Menu().phase(), RunPhase::Playing);

    TouchEnemy(1);
    RealSeconds(1.6f);
    EXPECT_EQ(Menu().phase(), RunPhase::GameOver);
    EXPECT_TRUE(Shown("GameOverMenu"));
    EXPECT_FALSE(Shown("RewardPanel"));
}

TEST_F(FlowTest, AWatchedVideoBuysTheSecondChance) {
    LoadLevel();
    TouchEnemy(0);
    RealSeconds(1.6f);
    MorvAdsController::Instance()->ShowRewardedVideoAds();
    // Half a second more than the video needs. The enemies' 5 s start with the reward at its end,
    // so they must still be away.
    RealSeconds(1.5f);  // the test network's video runs 1 s
    EXPECT_FALSE(MorvAdsController::IsFirstChance);
    EXPECT_FALSE(Shown("RewardPanel"));
    EXPECT_FALSE(Enemy(0).object().activeSelf()) << "away until 5 s of real time have passed";
    EXPECT_EQ(Menu().phase(), RunPhase::Playing);
}

TEST_F(FlowTest, WithoutARewardedVideoTheCatchEndsTheRun) {
    // The first chance is unspent here; the missing video alone has to turn the offer into a game
    // over.
    LoadLevel({.rewardedVideoFills = false});
    TouchEnemy(0);
    RealSeconds(1.6f);
    EXPECT_EQ(Menu().phase(), RunPhase::GameOver);
    EXPECT_TRUE(Shown("GameOverMenu"));
    EXPECT_FALSE(Shown("RewardPanel"));
}

TEST_F(FlowTest, GiveRewardWithoutAPlayerStartResetsTheCameraAndTheEnemiesOnly) {
    LoadLevel({.playerStart = false});
    engine::Node& player = Object("Player").node();
    player.SetPosition({1, 0, -3});
    Object("MainCamera").node().SetEulerAngles({10, 20, 0});
    Menu().GiveReward();
    EXPECT_EQ(player.position(), glm::vec3(1, 0, -3));
    // The camera has no parent in this scene, so its reset local position is also its world
    // position.
    EXPECT_EQ(Object("MainCamera").node().position(), glm::vec3(0, 1.13f, 0));
    // glm's quaternion constructor takes w first, so this is the identity, with no trace of the 10
    // and 20 degrees set above.
    EXPECT_EQ(Object("MainCamera").node().rotation(), glm::quat(1, 0, 0, 0));
    EXPECT_FALSE(Enemy(0).object().activeSelf());
    EXPECT_FALSE(Enemy(1).object().activeSelf());
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(FlowTest, ACameraRidingThePlayerIsResetOnThePlayerNotAtTheWorldsOrigin) {
    LoadLevel();
    engine::Node& player = Object("Player").node();
    engine::Node& camera = Object("MainCamera").node();
    // With a parent, local and world position differ, which shows that the reset works in the
    // player's space.
    ASSERT_TRUE(camera.SetParent(&player));
    camera.SetEulerAngles({10, 20, 0});
    Menu().GiveReward();
    EXPECT_EQ(player.position(), Object("PlayerStart").node().position());
    EXPECT_EQ(camera.localPosition(), glm::vec3(0, 1.13f, 0));
    EXPECT_EQ(camera.localRotation(), glm::quat(1, 0, 0, 0));
    // The offset lies on the vertical axis, so the 90 degree turn of the player's start does not
    // change it.
    EXPECT_NEAR(glm::distance(camera.position(), player.position() + glm::vec3(0, 1.13f, 0)), 0, 1e-4f)
        << "the view stays on the player's head";
}

TEST_F(FlowTest, GiveRewardPutsThePlayerAtItsStart) {
    LoadLevel();
    TouchEnemy(0);
    RealSeconds(1.6f);
    Menu().GiveReward();
    EXPECT_EQ(Object("Player").node().position(), Object("PlayerStart").node().position());
    EXPECT_FALSE(Shown("GameOverCamera0"));
    EXPECT_TRUE(Shown("PauseBtnAndHUD"));
    EXPECT_FALSE(Shown("RewardPanel"));
}

// The look controller keeps the heading and pitch it turns from: the reset must leave them at the start's
// view, or the first look movement swings the view back to where the player was caught.
TEST_F(FlowTest, TheFirstLookAfterTheSecondChanceTurnsFromTheStartsView) {
    LoadLevel();
    engine::Node& body = Object("Player").node();
    engine::Node& camera = Object("MainCamera").node();
    ASSERT_TRUE(camera.SetParent(&body));
    touch::AddLook(world, {900, 300});  // half a turn round, and looking up
    // Lets the look controller take in the turn, so that it holds a heading of its own that the
    // reset has to replace.
    Frames(1);
    TouchEnemy(0);
    RealSeconds(1.6f);
    Menu().GiveReward();
    // The cut-scene after a reward lasts about half a second of game time; the look movement must
    // come after it.
    RealSeconds(0.6f);
    ASSERT_EQ(Menu().phase(), RunPhase::Playing);
    touch::AddLook(world, {10, 0});  // 2 degrees to the right
    Frames(1);
    const glm::vec3 heading = body.forward();
    // atan2(x, z) measures the heading from +Z, so the start's 90 degrees plus 2 give 92. Had the
    // controller kept its old half turn, the result would be 182, reported as -178.
    EXPECT_NEAR(glm::degrees(std::atan2(heading.x, heading.z)), 90 + 2, 0.01f) << "the start faces +X";
    EXPECT_NEAR(camera.forward().y, 0, 1e-4f) << "level, as the reset left it";
}

TEST_F(FlowTest, AScheduledGameOverSwitchIsCancelledBySecondChance) {
    LoadLevel();
    TouchEnemy(0);
    RealSeconds(1.6f);
    Menu().ActivateObjectWithDelay(2);
    Menu().GiveReward();
    // Goes a second past the time at which the switch would have come, so a cancelled one can be
    // told from a late one.
    RealSeconds(3);
    EXPECT_EQ(Menu().phase(), RunPhase::Playing);
    EXPECT_FALSE(Shown("GameOverMenu"));
}

// A second chance cancels only the switches already waiting: the run keeps nothing of them, and a switch
// asked for later still comes.
TEST_F(FlowTest, ASwitchAskedForAfterASecondChanceStillComes) {
    LoadLevel();
    TouchEnemy(0);
    RealSeconds(1.6f);
    for (int i = 0; i < 3; ++i) {
        Menu().ActivateObjectWithDelay(0.5f);  // "No thanks", three taps
    }
    Menu().GiveReward();
    // Twice the delay of the three waiting switches: if any of them had survived the reward, the
    // phase would no longer be Playing.
    RealSeconds(1);
    ASSERT_EQ(Menu().phase(), RunPhase::Playing);
    Menu().ActivateObjectWithDelay(0.5f);
    RealSeconds(0.6f);
    EXPECT_EQ(Menu().phase(), RunPhase::GameOver);
    EXPECT_TRUE(Shown("GameOverMenu"));
}

TEST_F(FlowTest, TheDelayedGameOverSwitchWaitsInRealTime) {
    LoadLevel();
    TouchEnemy(0);
    RealSeconds(1.6f);
    // Game time stands still from here on, so a switch waiting on the game clock would never come.
    // The checks at 1.9 and 2.1 s enclose its 2 s of real time.
    world.SetTimeScale(0);
    Menu().ActivateObjectWithDelay(2);
    RealSeconds(1.9f);
    EXPECT_TRUE(Shown("RewardPanel"));
    RealSeconds(0.2f);
    EXPECT_TRUE(Shown("GameOverMenu"));
    EXPECT_FALSE(Shown("RewardPanel"));
    EXPECT_EQ(Menu().phase(), RunPhase::GameOver);
}

TEST_F(FlowTest, PausingDuringTheCatchKeepsTheEnemiesStillAndTheControlsHidden) {
    LoadLevel();
    TouchEnemy(0);
    Frames(1);
    Menu().PauseGame();
    Menu().ResumeGame();
    // Resuming returns to the phase the pause interrupted, not simply to Playing; otherwise the
    // caught player would get the controls back beside moving enemies.
    EXPECT_EQ(Menu().phase(), RunPhase::Caught);
    EXPECT_FALSE(Shown("TouchControls"));
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(Enemy(i).object().GetComponent<engine::NavMeshAgent>()->isStopped()) << i;
    }
    // The pause must not have dropped the pending hand-over either.
    RealSeconds(1.6f);
    EXPECT_EQ(Menu().phase(), RunPhase::RewardOffer);
}

TEST_F(FlowTest, TheHandOverDuringAPauseClosesThePauseMenu) {
    LoadLevel();
    TouchEnemy(0);
    Frames(1);
    Menu().PauseGame();
    // Pausing holds the player by a cut-scene and leaves the game clock running, so the hand-over
    // falls due while the pause menu is open.
    RealSeconds(1.6f);
    EXPECT_EQ(Menu().phase(), RunPhase::RewardOffer);
    EXPECT_TRUE(Shown("RewardPanel"));
    EXPECT_FALSE(Shown("PauseMenu"));
}

TEST_F(FlowTest, ADoorEndingItsSwingDuringAPauseLeavesThePlayerHeld) {
    LoadLevel();
    // A door whose leaf swings onto the player: it moves them clear inside a cut-scene of its own.
    engine::SceneObject& leaf = world.scene().Create("Door");
    // The leaf's pivot is half a unit to the side and half a unit ahead of the player. The
    // collider centred at 0.5 extends one unit from that pivot, so the leaf passes over the player
    // as it turns.
    leaf.node().SetPosition(Object("Player").node().position() + glm::vec3(-0.5f, 0, 0.5f));
    auto& collider = leaf.AddComponent<engine::BoxCollider>();
    collider.center = {0.5f, 1, 0};
    collider.size = {1, 2, 0.05f};
    leaf.AddComponent<kit::Door>().Open();
    // Gives the swing time to begin before the pause, so that the door's own cut-scene and the
    // pause overlap.
    Frames(2);
    Menu().PauseGame();
    RealSeconds(1.2f);  // the swing is over
    EXPECT_EQ(Menu().phase(), RunPhase::Paused);
    // The door ends its cut-scene during the pause; that must not release the player, show the
    // controls or start the enemies.
    EXPECT_TRUE(Held());
    Menu().ResumeGame();
    EXPECT_FALSE(kit::InteractionManager::Instance()->inCutScene());
    EXPECT_TRUE(Shown("TouchControls"));
}

TEST_F(FlowTest, APauseOverAnotherFreezeGivesItBackOnResume) {
    LoadLevel();
    auto* hands = kit::InteractionManager::Instance();
    hands->BeginCutScene(true);  // as the question board opens
    Menu().PauseGame();
    Menu().ResumeGame();
    // The pause takes back only its own hold: the cut-scene begun before it goes on until whoever
    // began it ends it below.
    EXPECT_TRUE(Held());
    EXPECT_TRUE(engine::Cursor::visible) << "the board's keys still need the pointer";
    hands->EndCutScene(true);
    EXPECT_FALSE(hands->inCutScene());
    EXPECT_FALSE(engine::Cursor::visible);
}

TEST_F(FlowTest, TheHandOverDuringAPauseFreezesOnceForTheSecondChance) {
    LoadLevel();
    TouchEnemy(0);
    Frames(1);
    Menu().PauseGame();
    RealSeconds(1.6f);
    ASSERT_EQ(Menu().phase(), RunPhase::RewardOffer);
    Menu().GiveReward();
    RealSeconds(0.6f);
    EXPECT_EQ(Menu().phase(), RunPhase::Playing);
    // The pause's freeze and the second chance's must not add up: with one begun too many, the
    // single end after the reward would leave the player stuck.
    EXPECT_FALSE(kit::InteractionManager::Instance()->inCutScene()) << "the player moves again";
    EXPECT_TRUE(Shown("TouchControls"));
}

// A phone player is held by the hidden touch controls while caught; the desktop keys must not walk either.
TEST_F(FlowTest, ACaughtPlayerDoesNotWalkOnWithTheKeys) {
    LoadLevel();
    TouchEnemy(0);
    Frames(1);
    ASSERT_EQ(Menu().phase(), RunPhase::Caught);
    const glm::vec3 caughtAt = Object("Player").node().position();
    touch::SetKey(world, touch::keys::Letter('w'), true);
    // Shorter than the catch's delay of about 1.5 s, so the keys are tried while the phase is
    // still Caught.
    RealSeconds(1);
    touch::SetKey(world, touch::keys::Letter('w'), false);
    EXPECT_LT(glm::distance(Object("Player").node().position(), caughtAt), 1e-3f);
    EXPECT_FALSE(Shown("TouchControls"));
    EXPECT_TRUE(Shown("PauseBtnAndHUD")) << "the pause button still works";
}

TEST_F(FlowTest, TheFinishReachedWhileCaughtDoesNotEndTheLevel) {
    LoadLevel();
    TouchEnemy(0);
    Frames(1);
    Object("Player").node().SetPosition(Object("Finish").node().position());
    // The player now stands in the finish area, but the contact is ignored because the run is no
    // longer in Playing.
    Frames(1);
    EXPECT_EQ(Menu().phase(), RunPhase::Caught);
    EXPECT_FALSE(Shown("TheEndMenu"));
    // The hand-over belongs to the catch and comes even though the player has left the enemy's
    // volume.
    RealSeconds(1.6f);
    EXPECT_EQ(Menu().phase(), RunPhase::RewardOffer);
    EXPECT_TRUE(Shown("RewardPanel"));
    EXPECT_FALSE(Shown("TheEndMenu"));
}

TEST_F(FlowTest, ALateHandOverAfterTheFinishOffersNoSecondChance) {
    LoadLevel();
    Object("Player").node().SetPosition(Object("Finish").node().position());
    Frames(1);
    ASSERT_EQ(Menu().phase(), RunPhase::Finished);
    // Called directly to stand for a hand-over arriving late; in the Finished phase it must change
    // neither the phase nor a panel.
    Menu().ShowRewardPanel();
    EXPECT_EQ(Menu().phase(), RunPhase::Finished);
    EXPECT_TRUE(Shown("TheEndMenu"));
    EXPECT_FALSE(Shown("RewardPanel"));
    EXPECT_FALSE(Shown("GameOverMenu"));
}

// ---- Leaving ----

TEST_F(FlowTest, LeavingGivesTheChanceBackAndKeepsTheChoices) {
    LoadLevel();
    // These four values are static and outlive the scene, so leaving has to sort them: the chance
    // and the notebook count go back to their start values, while difficulty and fog are the
    // player's choices and stay.
    MorvAdsController::IsFirstChance = false;
    game::MorvNoteBookManager::FoundNotebook = 3;
    Mindrel::BaseState::difficulty = 0.5f;
    game::MorvSettings::IsFog = true;

    Menu().Restart();
    EXPECT_EQ(Menu().phase(), RunPhase::Leaving);
    EXPECT_FALSE(kit::InteractionManager::Instance()->inCutScene());
    // The new scene arrives with the next frame; until then the phase is Leaving. Menu()
    // afterwards returns the new level's manager, so references from before must not be used.
    Frames(1);
    EXPECT_TRUE(MorvAdsController::IsFirstChance);
    EXPECT_EQ(game::MorvNoteBookManager::FoundNotebook, 0);
    EXPECT_EQ(Mindrel::BaseState::difficulty, 0.5f);
    EXPECT_TRUE(engine::RenderSettings::Of(world.scene()).fog) << "the new level has fog";
    EXPECT_EQ(Menu().phase(), RunPhase::Playing);

    Menu().GotoMainMenu();
    Frames(1);
    EXPECT_EQ(world.scene().buildIndex(), 0);
    // The menu's scene file sets option 1, so 0 can only come from the kept difficulty of 0.5; the
    // toggle likewise follows the kept fog setting.
    EXPECT_EQ(Object("Difficulty").GetComponent<engine::Dropdown>()->value(), 0);
    EXPECT_TRUE(Object("DarkMode").GetComponent<engine::Toggle>()->isOn());
}

// ---- Faults ----

TEST_F(FlowTest, AMissingPanelSkipsOnlyItsStepWithOneLine) {
    LoadLevel();
    world.scene().Destroy(Object("PauseMenu"));
    // Lets the destruction take effect, so the manager's PauseMenu field refers to nothing by the
    // time the pause looks at it.
    Frames(1);
    Menu().PauseGame();
    EXPECT_EQ(Errors(), 1u);
    EXPECT_TRUE(
        world.log().Contains(engine::LogLevel::Error, "MorvMenuManager on 'Flow': PauseMenu is not set"));
    EXPECT_FALSE(Shown("PauseBtnAndHUD"));
    EXPECT_TRUE(kit::InteractionManager::Instance()->inCutScene());
}

TEST_F(FlowTest, TheFinishWithoutAControllerIsOneLine) {
    LoadLevel();
    world.scene().Destroy(Object("Flow"));
    Frames(1);
    Object("Player").node().SetPosition(Object("Finish").node().position());
    // The player stays inside the area for three frames, yet only one line may appear: the contact
    // is reported when it begins, not on each frame it lasts.
    Frames(3);
    EXPECT_EQ(Errors(), 1u);
    EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error,
                                     "MorvFinishTrigger on 'Finish': no MorvMenuManager in the scene"));
}

}  // namespace
}  // namespace flow_test
