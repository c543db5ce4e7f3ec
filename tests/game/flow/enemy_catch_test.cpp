/*
 * Plays a catch by one of the level's two enemies from the first contact to the enemies' return. A
 * test loads the level, puts the player into an enemy's trigger volume, steps frames, then reads
 * back the run phase, cameras, music, agents and animators. Waits are checked shortly before and
 * shortly after they fall due, which pins down both the delay and the clock it runs on. Later
 * tests take something away, such as a registry entry or a camera, and check that the remaining
 * steps still run.
 */
#include "game/flow/morv_ai.h"
#include "game/flow/morv_ai_manager.h"
#include "game/flow/morv_cam_follow.h"

#include <gtest/gtest.h>
#include <glm/gtc/epsilon.hpp>

#include "agent/mindrels.h"
#include "game/adverts/morv_ads_controller.h"
#include "game/flow/flow_level.h"
#include "game/flow/morv_menu_manager.h"
#include "kit/interaction_manager.h"

namespace flow_test {
namespace {

using game::Morv_Cam_Follow;
using game::RunPhase;

// Compares component by component, so a single axis off by more than 1e-4 fails the check; exact
// equality would trip over rounding in the interpolated positions.
bool Near(glm::vec3 a, glm::vec3 b) {
    return glm::all(glm::epsilonEqual(a, b, 1e-4f));
}

class EnemyCatch : public FlowTest {
protected:
    bool Stopped(int index) { return Agent(index).isStopped(); }
    engine::NavMeshAgent& Agent(int index) {
        return *Enemy(index).object().GetComponent<engine::NavMeshAgent>();
    }
    const std::string& BrainState(int index) {
        return Enemy(index).object().GetComponent<Mindrel::Mindrels>()->currentState()->name;
    }
    const engine::AudioSource& Music() { return *Object("Flow").GetComponent<engine::AudioSource>(); }
};

TEST_F(EnemyCatch, ThePlayersContactFreezesTheEnemiesAndSwingsTheViewOntoTheCatcher) {
    LoadLevel();
    EXPECT_FALSE(Shown("GameOverCamera0"));
    const engine::Node& view = Object("MainCamera").node();
    const glm::vec3 viewPosition = view.position();
    TouchEnemy(1);
    Frames(1, 0.05f);

    EXPECT_EQ(Menu().phase(), RunPhase::Caught);
    EXPECT_TRUE(Shown("GameOverCamera1"));
    EXPECT_FALSE(Shown("GameOverCamera0"));
    EXPECT_EQ(Morv_Cam_Follow::index, 1);
    EXPECT_FALSE(Shown("TouchControls"));
    EXPECT_TRUE(Shown("PauseBtnAndHUD")) << "no cut-scene yet";
    EXPECT_FALSE(kit::InteractionManager::Instance()->inCutScene());
    EXPECT_TRUE(Stopped(0));
    EXPECT_TRUE(Stopped(1));
    EXPECT_TRUE(Animating(1, "Attack"));
    EXPECT_FALSE(Animating(0, "Attack"));
    EXPECT_EQ(Music().clip->name(), "caught");
    EXPECT_FLOAT_EQ(Music().volume, 0.8f);

    // Seeded at the main camera; its follower starts with the next frame: t = 0.05 s × 15 = 0.75 of the way.
    EXPECT_TRUE(Near(Object("GameOverCamera1").node().position(), viewPosition));
    Frames(1, 0.05f);
    const glm::vec3 target = Object("Target1").node().position();
    EXPECT_TRUE(Near(Object("GameOverCamera1").node().position(), glm::mix(viewPosition, target, 0.75f)));
    Frames(1, 0.1f);  // t = 1.5, clamped: on the target
    EXPECT_TRUE(Near(Object("GameOverCamera1").node().position(), target));
    // q and -q are the same rotation, so the sign of the dot product is dropped; an absolute value
    // of 1 means equal orientation.
    EXPECT_NEAR(
        glm::abs(glm::dot(Object("GameOverCamera1").node().rotation(), Object("Target1").node().rotation())),
        1, 1e-4f);
}

TEST_F(EnemyCatch, TwoEnemiesTouchingAtOnceCatchOnce) {
    LoadLevel({.interstitialFills = true});
    // With the first chance spent, the catch leads to game over instead of the reward offer, and
    // game over is where the advert counter moves.
    game::MorvAdsController::IsFirstChance = false;
    const int countBefore = game::MorvAdsController::AdsIncrementGameOver;
    // The trigger boxes are 1 wide, so at an offset of 0.3 enemy 1's box reaches from -0.2 to 0.8
    // around enemy 0: a player standing on enemy 0 touches both in the same frame.
    Enemy(1).node().SetPosition(Enemy(0).node().position() + glm::vec3(0.3f, 0, 0));
    TouchEnemy(0);
    Frames(1);
    // Unequal flags mean that exactly one of the two is set; neither or both would fail.
    EXPECT_NE(Shown("GameOverCamera0"), Shown("GameOverCamera1")) << "one catcher";
    EXPECT_NE(Enemy(0).IsInvoking("ShowGameOver"), Enemy(1).IsInvoking("ShowGameOver"));
    RealSeconds(1.6f);
    EXPECT_EQ(Menu().phase(), RunPhase::GameOver);
    EXPECT_EQ(game::MorvAdsController::AdsIncrementGameOver, countBefore + 1)
        << "one game-over advert moment";
}

// Hand-over in game time, the enemies' return in real time: at time scale 0.5 real seconds count double.
TEST_F(EnemyCatch, EachStepWaitsOnItsOwnClock) {
    LoadLevel();
    world.SetTimeScale(0.5f);
    TouchEnemy(0);
    Frames(1);
    RealSeconds(2.85f);  // 1.45 s of game time
    EXPECT_EQ(Menu().phase(), RunPhase::Caught);
    // Adds 0.1 s of game time, from 1.45 to 1.55 s, so the hand-over must fall between the two
    // checks.
    RealSeconds(0.2f);
    ASSERT_EQ(Menu().phase(), RunPhase::RewardOffer);

    Menu().GiveReward();
    EXPECT_FALSE(Enemy(0).object().activeSelf());
    EXPECT_FALSE(Enemy(1).object().activeSelf());
    EXPECT_EQ(Music().clip->name(), "level");
    RealSeconds(0.95f);  // 0.475 s of game time
    EXPECT_TRUE(kit::InteractionManager::Instance()->inCutScene());
    // Brings game time since the reward from 0.475 to 0.525 s, while real time goes from 0.95 to
    // 1.05 s: the cut-scene's end follows the game clock.
    RealSeconds(0.1f);
    EXPECT_FALSE(kit::InteractionManager::Instance()->inCutScene());
    EXPECT_EQ(Menu().phase(), RunPhase::Playing);
    EXPECT_TRUE(Shown("TouchControls"));

    RealSeconds(3.9f);  // 4.95 s of real time since GiveReward
    EXPECT_FALSE(Enemy(0).object().activeSelf());
    // Real time since the reward is now 5.05 s, against only about 2.5 s of game time.
    RealSeconds(0.1f);
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(Enemy(i).object().activeSelf()) << i;
        EXPECT_TRUE(Near(Enemy(i).node().position(), Object("Start" + std::to_string(i)).node().position()))
            << i;
        EXPECT_TRUE(Animating(i, "Restart")) << i;
        EXPECT_EQ(BrainState(i), "Watch") << i;
        // Two separate switches: the agent is no longer stopped, yet updatePosition stays off
        // until the brain has moved from Watch to Idle.
        EXPECT_FALSE(Agent(i).updatePosition) << i;
        EXPECT_FALSE(Stopped(i)) << i;
    }
    RealSeconds(0.9f);
    EXPECT_EQ(BrainState(0), "Watch");
    RealSeconds(0.15f);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(BrainState(i), "Idle") << i;
        EXPECT_TRUE(Agent(i).updatePosition) << i;
    }
}

TEST_F(EnemyCatch, OtherCollidersDoNotCatch) {
    LoadLevel();
    engine::SceneObject& crate = world.scene().Create("Crate");
    crate.AddComponent<engine::BoxCollider>();
    crate.node().SetPosition(Enemy(0).node().position());
    Frames(1);
    EXPECT_EQ(Menu().phase(), RunPhase::Playing);
    EXPECT_FALSE(Shown("GameOverCamera0"));
}

TEST_F(EnemyCatch, AnEnemyLeftOutOfTheRegistryIsNeitherStoppedNorReset) {
    LoadLevel();
    auto* registry = game::MorvAiManager::Instance();
    // Drops enemy 1's entry, the last in the scene's list; the object itself stays in the scene,
    // so looking it up by name still works.
    registry->MorvAIsInstances.pop_back();
    Menu().PauseGame();
    EXPECT_TRUE(Stopped(0));
    EXPECT_FALSE(Stopped(1));
    Menu().ResumeGame();
    Menu().GiveReward();
    EXPECT_FALSE(Enemy(0).object().activeSelf());
    EXPECT_TRUE(Enemy(1).object().activeSelf());
}

TEST_F(EnemyCatch, AVanishedEnemyIsSkippedWithOneLinePerWalk) {
    LoadLevel();
    world.scene().Destroy(Enemy(1).object());
    Frames(1);
    game::MorvAiManager::Instance()->StopAi(true);
    EXPECT_EQ(Errors(), 1u);
    EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error,
                                     "MorvAiManager on 'Flow': an entry of MorvAIsInstances names no enemy"));
    EXPECT_TRUE(Stopped(0));
}

TEST_F(EnemyCatch, AFollowerWithoutItsEnemyReportsOnceAndStaysPut) {
    LoadLevel();
    auto& follower = *Object("GameOverCamera0").GetComponent<Morv_Cam_Follow>();
    follower.MorvAIs.resize(1);
    Object("GameOverCamera0").SetActive(true);
    // The index is static and shared by the followers. With the list cut to one entry, 1 points
    // just past its end.
    Morv_Cam_Follow::index = 1;
    const glm::vec3 before = Object("GameOverCamera0").node().position();
    Frames(5);
    EXPECT_EQ(Errors(), 1u);
    // Exact comparison on purpose: the follower must not write any position at all.
    EXPECT_EQ(Object("GameOverCamera0").node().position(), before);
}

TEST_F(EnemyCatch, ACatchWithoutAGameOverCameraRunsTheRestWithOneLine) {
    LoadLevel();
    world.scene().Destroy(Object("GameOverCamera0"));
    Frames(1);
    // Errors() counts over the whole log, so it is emptied to leave only what the catch itself
    // reports.
    world.log().Clear();
    TouchEnemy(0);
    Frames(1);
    EXPECT_EQ(Errors(), 1u);
    EXPECT_TRUE(
        world.log().Contains(engine::LogLevel::Error, "MorvAI on 'Enemy0': GameOverCamera is not set"));
    EXPECT_TRUE(Stopped(1));
    EXPECT_TRUE(Animating(0, "Attack"));
    RealSeconds(1.6f);
    EXPECT_EQ(Menu().phase(), RunPhase::RewardOffer);
}

}  // namespace
}  // namespace flow_test
