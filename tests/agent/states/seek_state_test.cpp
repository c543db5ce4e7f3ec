/*
 * Checks how a seek state picks a target, walks to it and ends. A test adds its players, builds
 * the enemy with the seek state and its three follow-up states, enters it and runs frames; the
 * brain's current state then tells how the seek ended. Timing tests use a step that is exact in
 * binary, while walking tests use a finer one over a baked floor. An island beyond a gap serves as
 * a target that no path reaches. The last test reads the settings from a scene file.
 */
#include "agent/states/seek_state.h"

#include <cmath>

#include <gtest/gtest.h>

#include "agent/agent_arena.h"

namespace {

using agent_test::DrawnPoint;
using agent_test::PlainState;
using Mindrel::SeekState;

// Keeps pointers to the seek state and its follow-up states, which are null until BuildSeek has
// run.
class SeekTest : public agent_test::AgentArena {
protected:
    static constexpr float kDt = 0.125f;  // exact in binary, so stall-test times compare exactly
    static constexpr float kWalkDt = 1.0f / 30;

    SeekTest() : AgentArena({.onlyTheBrainTurns = false}) {}

    // Players must be added before this.
    SeekState& BuildSeek(glm::vec3 enemyPosition, bool withNavigationAgent) {
        MakeEnemy(enemyPosition, withNavigationAgent);
        seek = &AddState<SeekState>("Seek");
        // Each way out of the seek gets a state of its own, so the current state shows which one
        // was taken: arrival, no target or no movement.
        reached = &AddState("Reached");
        noList = &AddState("NoList");
        stalled = &AddState("Stalled");
        seek->seekTargetReachedState = reached;
        seek->noSeekTargetFoundState = noList;
        seek->noMovementState = stalled;
        return *seek;
    }
    void EnterSeek(float dt = kDt) { Enter(*seek, dt); }
    // A floor around the origin and, beyond a gap, an island no path reaches; the player stands on it.
    engine::Node& AddIslandPlayer() {
        AddIslandFloors();
        Bake();
        return AddPlayer({11, 0, 0}).node();
    }
    // The second argument is the full size around the centre: the first floor ends at x = 5 and
    // the island begins at x = 9, which leaves a gap of 4. Baking is left to the caller, because
    // one test needs the time before a mesh exists.
    void AddIslandFloors() {
        AddFloor({0, 0, 0}, {10, 1, 10});
        AddFloor({11, 0, 0}, {4, 1, 4});
    }

    SeekState* seek = nullptr;
    PlainState* reached = nullptr;
    PlainState* noList = nullptr;
    PlainState* stalled = nullptr;
};

TEST_F(SeekTest, DisplayName) {
    EXPECT_EQ(BuildSeek({0, 0, 0}, false).GetDisplayName(), "Seek");
}

// How far the target stands from the agent, and whether that counts as arrived (radius 0.25).
class SeekArrivalTest : public SeekTest, public testing::WithParamInterface<std::pair<float, bool>> {};

TEST_P(SeekArrivalTest, ArrivalNeedsTheSquaredDistanceStrictlyBelowTheRadiusSquared) {
    AddPlayer({GetParam().first, 0, 0});
    BuildSeek({0, 0, 0}, false);
    EnterSeek();
    Frames(2, kDt);  // the first frame finds the target, the second tests arrival

    // At 0.25 the squared distance equals 0.0625 exactly and does not count as arrived; 0.2499
    // gives about 0.06245 and does. The cast gives both branches of the conditional a common
    // pointer type.
    EXPECT_EQ(brain->currentState(), GetParam().second ? static_cast<Mindrel::BaseState*>(reached) : seek);
}

INSTANTIATE_TEST_SUITE_P(Distances, SeekArrivalTest,
                         testing::Values(std::pair{0.25f, false}, std::pair{0.2499f, true},
                                         std::pair{0.1f, true}));

// Two players stand 3 away on opposite sides, so only the order in which they were added decides
// between them.
TEST_F(SeekTest, TheNearestCandidateWinsTheEarlierOnATieAndStaysTheTarget) {
    engine::Node& first = AddPlayer({3, 0, 0}).node();
    engine::Node& second = AddPlayer({-3, 0, 0}).node();
    AddPlayer({0, 0, 5});
    BuildSeek({0, 0, 0}, false);
    EnterSeek();
    Frames(1, kDt);
    EXPECT_EQ(seek->seekTarget.get(), &first);

    // The second player is now the nearer one, at 1 against 3, but a target once chosen is kept.
    second.SetPosition({-1, 0, 0});
    Frames(1, kDt);
    EXPECT_EQ(seek->seekTarget.get(), &first);
}

TEST_F(SeekTest, AnEmptyListLeavesTheStateWaitingWithoutSteering) {
    BuildSeek({1, 0, 1}, false);
    EnterSeek();
    // Runs 3.75 seconds, longer than the 2.375 at which a standing agent with a target is
    // released. An agent without a target must not be released for standing still.
    Frames(30, kDt);

    EXPECT_EQ(brain->currentState(), seek);
    EXPECT_FALSE(seek->seekTarget);
    EXPECT_EQ(brain->currentDestination(), glm::vec3(1, 0, 1));
}

TEST_F(SeekTest, WithoutAFinderItSwitchesToTheNoTargetState) {
    BuildSeek({0, 0, 0}, false);
    EnterSeek();
    // A missing finder differs from an empty list: the state gives up at once instead of waiting.
    // Reason is called directly, and its false result goes with the switch it has made itself.
    seek->objectFinder = nullptr;

    EXPECT_FALSE(seek->Reason(*brain));
    EXPECT_EQ(brain->currentState(), noList);
}

// Whether the target was pinned, and whether it is still set after the state ended.
class SeekPinTest : public SeekTest, public testing::WithParamInterface<bool> {};

TEST_P(SeekPinTest, APinnedTargetSurvivesTheEndOfTheState) {
    const bool pinned = GetParam();
    AddPlayer({2, 0, 0});
    engine::Node& far = AddPlayer({0, 0, 9}).node();
    BuildSeek({0, 0, 0}, false);
    seek->specifySeekTarget = pinned;
    // Set before entry, so the state starts with a target. The other player is nearer, at 2
    // against 9, and would win a search; the set target is kept whether pinned or not. Pinning
    // only decides whether it is cleared when the state ends.
    seek->seekTarget = &far;
    EnterSeek();
    Frames(2, kDt);
    EXPECT_EQ(seek->seekTarget.get(), &far);

    brain->ChangeActiveState(wait);
    EXPECT_EQ(seek->seekTarget.get(), pinned ? &far : nullptr);
}

INSTANTIATE_TEST_SUITE_P(Pinned, SeekPinTest, testing::Bool());

TEST_F(SeekTest, AStandingAgentIsReleasedAtItsSecondStallTest) {
    AddPlayer({0, 0, 10});
    BuildSeek({0, 0, 0}, false);  // without a navigation agent nothing moves it
    EnterSeek();                  // at 0.125: tests at the first frames after 1.125 and 2.25

    // A test needs more than a second since the one before. Entered at 0.125, the first comes at
    // 1.25, the first frame after 1.125; the next must come after 2.25, so it falls at 2.375.
    // Seventeen frames stop exactly at 2.25, and the eighteenth releases the agent.
    Frames(17, kDt);  // up to 2.25: the first test only recorded the standing sample
    EXPECT_EQ(brain->currentState(), seek);
    Frames(1, kDt);
    EXPECT_EQ(brain->currentState(), stalled);
    EXPECT_FLOAT_EQ(world.time().time(), 2.375f);
}

TEST_F(SeekTest, AWalkingAgentIsReleasedOnlyOnceItStandsAtTheEdgeOfTheMesh) {
    const engine::Node& player = AddIslandPlayer();
    BuildSeek({0, 0, 0}, true);
    EnterSeek(kWalkDt);
    RunWhileIn(*seek, 20, kWalkDt);

    ASSERT_EQ(brain->currentState(), stalled);
    EXPECT_GT(enemy->node().position().x, 4.0f);  // it walked to the gap before it stood
    // Outside the as-close mode the destination stays the player itself, even though no path leads
    // there.
    EXPECT_EQ(brain->currentDestination(), player.position());
}

TEST_F(SeekTest, InTheAsCloseModeItHeadsForTheEndOfThePathAndArrivesThere) {
    const engine::Node& player = AddIslandPlayer();
    BuildSeek({0, 0, 0}, true).getAsCloseAsPossible = true;
    EnterSeek(kWalkDt);

    Frames(1, kWalkDt);  // the first action finds the empty path and plans one
    EXPECT_EQ(brain->currentDestination(), player.position());
    // The path planned in the first frame is used in the second, when the destination moves from
    // the player to the path's end.
    Frames(1, kWalkDt);
    engine::NavMeshPath path;
    // The test plans a path of its own to find the expected end. It must be partial, since the
    // island cannot be reached, and its last corner lies on the near side of the gap, below x = 5.
    scene->navigation().CalculatePath(enemy->node().position(), player.position(), engine::kAllAreas, path);
    ASSERT_EQ(path.status, engine::NavMeshPathStatus::PathPartial);
    const glm::vec3 pathEnd = path.corners.back();
    EXPECT_NEAR(glm::distance(brain->currentDestination(), pathEnd), 0, 0.05f);
    EXPECT_LT(pathEnd.x, 5.0f);

    RunWhileIn(*seek, 20, kWalkDt);
    // Arrival is measured to the end of the path, so the agent counts as having reached its target
    // instead of being released as stalled.
    EXPECT_EQ(brain->currentState(), reached);
    EXPECT_LT(glm::distance(enemy->node().position(), pathEnd), 0.25f);
}

TEST_F(SeekTest, WithoutANavigationAgentTheAsCloseModeIsSwitchedOffForGood) {
    AddPlayer({0, 0, 5});
    BuildSeek({0, 0, 0}, false).getAsCloseAsPossible = true;
    EnterSeek();
    // The state clears the field itself on entry, before the test runs a frame.
    EXPECT_FALSE(seek->getAsCloseAsPossible);
}

TEST_F(SeekTest, AFailedPathIsPlannedAgainOnlyAfterASecondOfRealTime) {
    constexpr float kRealDt = 0.1f;
    // The floors are laid but not baked, so the first plan must fail. The mesh is baked right
    // after it, and from then on only the throttle holds back a good path.
    AddIslandFloors();
    const engine::Node& player = AddPlayer({11, 0, 0}).node();
    BuildSeek({0, 0, 0}, true).getAsCloseAsPossible = true;
    world.SetTimeScale(0.5f);
    EnterSeek(kRealDt);
    Frames(1, kRealDt);  // plans without a mesh: the path is invalid
    const float plannedAt = world.time().realtimeSinceStartup();
    Bake();

    // The destination stays the player's position until a path is in use, so its change marks the
    // moment. The limit of 5 seconds ends the loop if that never happens.
    while (brain->currentDestination() == player.position() && world.time().realtimeSinceStartup() < 5) {
        Frames(1, kRealDt);
    }
    // The throttle runs on real time: with the game at half speed a game-time throttle would take twice
    // as long. The plan comes in the first frame after the second; the agent heads for its end a frame
    // later.
    const float headedAt = world.time().realtimeSinceStartup();
    EXPECT_GT(headedAt - plannedAt, 1.0f);
    // The new plan comes at most one frame after the second and the heading one frame later, so
    // 1.2 at the latest; the remaining half frame is slack. A throttle on game time would need
    // about 2 seconds here.
    EXPECT_LT(headedAt - plannedAt, 1.0f + 2.5f * kRealDt);
    EXPECT_EQ(brain->currentState(), seek);
}

// movementSpeed, difficulty, and the speed the navigation agent is given.
struct SpeedCase {
    float movementSpeed;
    float difficulty;
    float expected;
};

class SeekSpeedTest : public SeekTest, public testing::WithParamInterface<SpeedCase> {};

// Speed and difficulty are both set before entry. The navigation agent must then get their
// product, for example 2 * 1.5 = 3.
TEST_P(SeekSpeedTest, TheMoveSpeedIsScaledByTheDifficulty) {
    AddFloor({0, 0, 0}, {10, 1, 10});
    Bake();
    AddPlayer({0, 0, 4});
    BuildSeek({0, 0, 0}, true).movementSpeed = GetParam().movementSpeed;
    Mindrel::BaseState::difficulty = GetParam().difficulty;
    EnterSeek();
    Frames(1, kDt);

    EXPECT_FLOAT_EQ(agent->speed, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Difficulties, SeekSpeedTest,
                         testing::Values(SpeedCase{2, 1.5f, 3}, SpeedCase{2, 0.5f, 1}, SpeedCase{2, 1, 2}));

TEST_F(SeekTest, EncirclingAimsAtTwiceTheOffsetDrawnAtEntry) {
    const engine::Node& player = AddPlayer({0, 0, 6}).node();
    SeekState& state = BuildSeek({0, 0, 0}, false);
    state.encircleTarget = true;
    state.distanceToTargetThreshold = 1;
    Frames(1, kDt);
    // Queued just before entry, since the offset is drawn there. A quarter turn with a threshold
    // of 1 gives the offset (0, 0, 1); doubled and added to the player at z = 6, it puts the
    // destination at z = 8.
    world.random().Queue({0.25f});  // a quarter turn: the offset points along +Z
    brain->ChangeActiveState(seek);
    Frames(1, kDt);

    const glm::vec3 expected = player.position() + glm::vec3(0, 0, 2);
    EXPECT_NEAR(glm::distance(brain->currentDestination(), expected), 0, 1e-5f);
    EXPECT_NEAR(glm::distance(DrawnPoint(state), expected), 0, 1e-5f);
}

TEST_F(SeekTest, AReachedTargetIsDestroyedBeforeTheSwitch) {
    AddPlayer({0.1f, 0, 0});
    BuildSeek({0, 0, 0}, false).destroyTargetWhenReached = true;
    EnterSeek();
    // The first frame finds the target and the second finds it within the radius of 0.25, destroys
    // it and switches.
    Frames(2, kDt);

    EXPECT_EQ(brain->currentState(), reached);
    EXPECT_EQ(scene->Find("Player"), nullptr);
}

TEST_F(SeekTest, SeekStatesLoadFromASceneFile) {
    testing_support::TempFolder folder;
    // References name an object's id and a component type. The index counts from zero among
    // components of that type, so [1] is the state called "Other". A null reference must leave the
    // field empty.
    const auto file = folder.Write("seek.json", R"({"objects": [
        {"id": "player", "name": "Player", "tag": "Player"},
        {"id": "enemy", "name": "Enemy", "components": [{"type": "Mindrel.Mindrels"}]},
        {"id": "states", "name": "States", "parent": "enemy", "components": [
            {"type": "Mindrel.SeekState", "name": "Chase", "specifySeekTarget": true, "seekTarget": "player",
             "seekTargetReachedState": "states:Mindrel.SeekState[1]", "noSeekTargetFoundState": null,
             "distanceToTargetThreshold": 0.5, "encircleTarget": true, "destroyTargetWhenReached": true,
             "getAsCloseAsPossible": true, "noMovementState": "states:Mindrel.SeekState[1]",
             "movementSpeed": 2},
            {"type": "Mindrel.SeekState", "name": "Other"}]}]})");
    ASSERT_TRUE(world.LoadScene(file).ok());

    std::vector<SeekState*> states;
    // The states come in the order of the file, so the first is "Chase" and the second is the one
    // its references point to.
    world.scene().Find("States")->GetComponents(states);
    ASSERT_EQ(states.size(), 2u);
    const SeekState& chase = *states[0];
    EXPECT_TRUE(chase.specifySeekTarget);
    EXPECT_EQ(chase.seekTarget.get(), &world.scene().Find("Player")->node());
    EXPECT_EQ(chase.seekTargetReachedState.get(), states[1]);
    EXPECT_FALSE(chase.noSeekTargetFoundState);
    EXPECT_FLOAT_EQ(chase.distanceToTargetThreshold, 0.5f);
    EXPECT_TRUE(chase.encircleTarget);
    EXPECT_TRUE(chase.destroyTargetWhenReached);
    EXPECT_TRUE(chase.getAsCloseAsPossible);
    EXPECT_EQ(chase.noMovementState.get(), states[1]);
    EXPECT_FLOAT_EQ(chase.movementSpeed, 2);
}

}  // namespace
