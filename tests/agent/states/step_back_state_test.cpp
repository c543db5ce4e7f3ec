#include "agent/states/step_back_state.h"

#include <cmath>

#include <gtest/gtest.h>

#include "agent/agent_arena.h"

namespace {

using agent_test::DrawnPoint;
using agent_test::PlainState;
using Mindrel::StepBackState;

class StepBackTest : public agent_test::AgentArena {
protected:
    static constexpr float kDt = 0.125f;  // exact in binary, so stall-test times compare exactly
    static constexpr float kWalkDt = 1.0f / 30;

    StepBackTest() : AgentArena({.onlyTheBrainTurns = false}) {}

    // Players must be added before this.
    StepBackState& BuildStepBack(glm::vec3 enemyPosition, bool withNavigationAgent) {
        MakeEnemy(enemyPosition, withNavigationAgent);
        stepBack = &AddState<StepBackState>("StepBack");
        next = &AddState("Next");
        stepBack->nextState = next;
        return *stepBack;
    }
    // Entered from the "Wait" state, which is where a stall returns to.
    void EnterStepBack(float dt) { Enter(*stepBack, dt); }
    // Frames until the step-back state is left or `seconds` of game time have passed; the time it left.
    float RunWhileSteppingBack(float seconds, float dt) { return RunWhileIn(*stepBack, seconds, dt); }

    StepBackState* stepBack = nullptr;
    PlainState* next = nullptr;
};

TEST_F(StepBackTest, DisplayName) {
    EXPECT_EQ(BuildStepBack({1, 0, 0}, false).GetDisplayName(), "StepBackState");
}

// Player, agent, and the step-back point for a distance of 3.
struct PointCase {
    const char* name;
    glm::vec3 player;
    glm::vec3 agent;
    glm::vec3 point;
};

class StepBackPointTest : public StepBackTest, public testing::WithParamInterface<PointCase> {};

TEST_P(StepBackPointTest, ThePointLiesOnTheLineFromThePlayerThroughTheAgent) {
    AddPlayer(GetParam().player);
    BuildStepBack(GetParam().agent, false);
    EnterStepBack(kDt);
    Frames(1, kDt);

    const glm::vec3 point = DrawnPoint(*stepBack);
    EXPECT_NEAR(glm::distance(point, GetParam().point), 0, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Placements, StepBackPointTest,
    testing::Values(
        PointCase{"SameHeight", {0, 0, 0}, {1, 0, 0}, {3, 0, 0}},
        // The height is dropped after normalising: the point comes nearer, at the player's height.
        PointCase{"AgentAbove", {0, 0, 0}, {1, 1, 0}, {2.1213f, 0, 0}},
        PointCase{"Diagonal", {2, 0, 2}, {3, 0, 3}, {2 + 2.1213f, 0, 2 + 2.1213f}},
        // On the player's own spot the agent backs away from where it faces (+Z).
        PointCase{"OnThePlayer", {2, 0, 2}, {2, 0, 2}, {2, 0, -1}}),
    [](const testing::TestParamInfo<PointCase>& info) { return info.param.name; });

TEST_F(StepBackTest, KeepsFacingThePlayer) {
    AddPlayer({-3, 0, 1});
    BuildStepBack({1, 0, 1}, false);
    EnterStepBack(kDt);
    Frames(1, kDt);

    EXPECT_NEAR(glm::distance(enemy->node().forward(), glm::vec3(-1, 0, 0)), 0, 1e-4f);
}

TEST_F(StepBackTest, WithANavigationAgentItWalksToThePointAndSwitchesOn) {
    AddFloor({0, 0, 0}, {12, 1, 12});
    Bake();
    // On the mesh's surface, so that agent and player stand at the same height.
    const glm::vec3 ground = *scene->navigation().SamplePosition({0, 0, 0}, 1);
    AddPlayer(ground);
    BuildStepBack(ground + glm::vec3(1, 0, 0), true).movementSpeed = 2;
    EnterStepBack(kWalkDt);
    Frames(1, kWalkDt);
    const glm::vec3 point = ground + glm::vec3(3, 0, 0);
    EXPECT_NEAR(glm::distance(brain->currentDestination(), point), 0, 1e-4f);

    glm::vec3 switchedAt{0};
    brain->onStateChanged.Add(
        [&](Mindrel::BaseState*, Mindrel::BaseState*) { switchedAt = enemy->node().position(); });
    RunWhileSteppingBack(5, kWalkDt);
    EXPECT_EQ(brain->currentState(), next);
    // The point follows the agent's bearing from the player, so arrival means standing `distance` away.
    EXPECT_NEAR(glm::distance(switchedAt, ground), 3, 0.1f);
    EXPECT_GT(switchedAt.x, 2.8f);
}

TEST_F(StepBackTest, WithoutANavigationAgentTheNodeMovesStraightAwayAtItsSpeed) {
    AddPlayer({0, 0, 0});
    StepBackState& state = BuildStepBack({1, 0, 0}, false);
    state.movementSpeed = 2;
    EnterStepBack(kDt);
    Frames(4, kDt);  // 0.25 a frame, whatever the distance
    EXPECT_NEAR(glm::distance(enemy->node().position(), glm::vec3(2, 0, 0)), 0, 1e-5f);

    Frames(4, kDt);  // at 3: the next frame finds it within the radius of the point
    EXPECT_EQ(brain->currentState(), stepBack);
    Frames(1, kDt);
    EXPECT_EQ(brain->currentState(), next);
}

TEST_F(StepBackTest, NearTheOriginItLeavesAtOnceBeforeAnyPointIsComputed) {
    AddPlayer({5, 0, 0});
    BuildStepBack({0.05f, 0, 0}, false);
    EnterStepBack(kDt);
    Frames(1, kDt);

    EXPECT_EQ(brain->currentState(), next);
}

TEST_F(StepBackTest, PressedAgainstTheEdgeOfTheMeshItReturnsToThePreviousState) {
    AddFloor({-2, 0, 0}, {7, 1, 8});  // ends at x = 1.5, short of the point at 3
    Bake();
    AddPlayer({0, 0, 0});
    BuildStepBack({1, 0, 0}, true);
    EnterStepBack(kWalkDt);
    const float enteredAt = world.time().time();

    const float leftAt = RunWhileSteppingBack(6, kWalkDt);
    EXPECT_EQ(brain->currentState(), wait);
    EXPECT_GT(leftAt - enteredAt, 1.0f);
    EXPECT_LT(enemy->node().position().x, 1.5f);
}

TEST_F(StepBackTest, WithoutAPlayerItReturnsAtTheSecondStallTestAndAtTheFirstNextTime) {
    BuildStepBack({1, 0, 0}, false);
    EnterStepBack(kDt);  // at 0.125: tests at the first frames after 1.125 and 2.25
    EXPECT_FLOAT_EQ(RunWhileSteppingBack(5, kDt), 2.375f);
    EXPECT_EQ(brain->currentState(), wait);

    // The standing sample recorded in this visit is remembered: the next visit leaves at its first test.
    brain->ChangeActiveState(stepBack);
    const float enteredAt = world.time().time();
    EXPECT_FLOAT_EQ(RunWhileSteppingBack(5, kDt) - enteredAt, 1.125f);
    EXPECT_EQ(brain->currentState(), wait);
}

TEST_F(StepBackTest, StepBackStatesLoadFromASceneFile) {
    testing_support::TempFolder folder;
    const auto file = folder.Write("step_back.json", R"({"objects": [
        {"id": "enemy", "name": "Enemy", "components": [{"type": "Mindrel.Mindrels"}]},
        {"id": "states", "name": "States", "parent": "enemy", "components": [
            {"type": "Mindrel.StepBackState", "name": "Back", "nextState": "states:Mindrel.StepBackState[1]",
             "distance": 5, "stopThreshold": 0.3},
            {"type": "Mindrel.StepBackState", "name": "Other"}]}]})");
    ASSERT_TRUE(world.LoadScene(file).ok());

    std::vector<StepBackState*> states;
    world.scene().Find("States")->GetComponents(states);
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0]->nextState.get(), states[1]);
    EXPECT_FLOAT_EQ(states[0]->distance, 5);
    EXPECT_FLOAT_EQ(states[0]->stopThreshold, 0.3f);
}

}  // namespace
