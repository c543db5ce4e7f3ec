/*
 * Checks how SpeedExceededTrigger derives speed from the positions of known players at successive
 * evaluations. A first evaluation records where a node is and when; a later one divides the
 * distance moved by the game time passed and fires if that exceeds the threshold and the node is
 * near enough to the trigger. Tests therefore evaluate, step the world, move the node and evaluate
 * again. Init clears the records, and a firing evaluation leaves them as they were.
 */
#include "agent/triggers/speed_trigger.h"

#include <gtest/gtest.h>

#include "agent/agent_arena.h"
#include "agent/states/seek_state.h"

namespace {

using Mindrel::SpeedExceededTrigger;

// The measurement is from the trigger's own node, which these tests place apart from the brain's.
const glm::vec3 kTriggerPosition{0, 0, 20};

class SpeedTriggerTest : public agent_test::AgentArena {
protected:
    SpeedTriggerTest() : AgentArena(agent_test::kLoneBrain) {
        // Keeps the trigger 20 units from the world origin, so a distance measured from the
        // brain's node by mistake would change the results.
        statesObject->node().SetPosition(kTriggerPosition);
        trigger = &AddTrigger<SpeedExceededTrigger>();
    }

    // Records the node's position, lets `seconds` of game time pass, moves it by `step` and evaluates.
    bool MoveAndEvaluate(engine::SceneObject& node, glm::vec3 step, float seconds) {
        // Called for its side effect: it records the starting position, so its result is dropped.
        trigger->Evaluate(*brain);
        world.Step(seconds);
        node.node().SetPosition(node.node().position() + step);
        return trigger->Evaluate(*brain);
    }

    SpeedExceededTrigger* trigger;
};

struct SpeedCase {
    const char* name;
    float distanceFromTrigger;
    // Sideways movement changes the distance little: from 5 units away, moving 3 gives about 5.83.
    float moved;  // units in 0.5 s, across the line to the trigger
    float speedThreshold;
    bool expected;
};

class SpeedCaseTest : public SpeedTriggerTest, public testing::WithParamInterface<SpeedCase> {};

TEST_P(SpeedCaseTest, DetectsFastNodesNearTheTrigger) {
    const SpeedCase& c = GetParam();
    engine::SceneObject& player = AddKnownPlayer(kTriggerPosition + glm::vec3(0, 0, c.distanceFromTrigger));
    trigger->speedThreshold = c.speedThreshold;
    Init(*trigger);
    EXPECT_EQ(MoveAndEvaluate(player, {c.moved, 0, 0}, 0.5f), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, SpeedCaseTest,
                         testing::Values(SpeedCase{"Speed6Near", 5, 3, 1, true},
                                         SpeedCase{"Speed6BeyondTheDefaultDistance", 12, 3, 1, false},
                                         SpeedCase{"ExactlyTheThreshold", 5, 1, 2, false},
                                         SpeedCase{"JustAboveTheThreshold", 5, 1.01f, 2, true},
                                         SpeedCase{"StandingStill", 5, 0, 1, false}),
                         [](const testing::TestParamInfo<SpeedCase>& info) { return info.param.name; });

// The player joins after Init and an earlier frame, so the first evaluation has no position to
// compare with. The second sees 3 units in 0.5 s, a speed of 6.
TEST_F(SpeedTriggerTest, ANodeSeenForTheFirstTimeIsOnlyRecorded) {
    Init(*trigger);
    world.Step(0.5f);
    engine::SceneObject& player = AddKnownPlayer(kTriggerPosition + glm::vec3(0, 0, 5));
    EXPECT_FALSE(trigger->Evaluate(*brain));
    world.Step(0.5f);
    player.node().SetPosition(player.node().position() + glm::vec3(3, 0, 0));
    EXPECT_TRUE(trigger->Evaluate(*brain));
}

TEST_F(SpeedTriggerTest, EntryForgetsTheRecordedPositions) {
    engine::SceneObject& player = AddKnownPlayer(kTriggerPosition + glm::vec3(0, 0, 5));
    Init(*trigger);
    trigger->Evaluate(*brain);
    world.Step(0.5f);
    player.node().SetPosition(player.node().position() + glm::vec3(3, 0, 0));
    // Without this second Init the move would read as speed 6 and fire; after it, the node counts
    // as seen for the first time.
    Init(*trigger);
    EXPECT_FALSE(trigger->Evaluate(*brain));
}

TEST_F(SpeedTriggerTest, TwoEvaluationsAtTheSameGameTimeDetectNothing) {
    engine::SceneObject& player = AddKnownPlayer(kTriggerPosition + glm::vec3(0, 0, 5));
    Init(*trigger);
    world.Step(0.5f);
    EXPECT_FALSE(trigger->Evaluate(*brain));
    // Moved without any game time passing (a teleport): no speed can be measured.
    player.node().SetPosition(player.node().position() + glm::vec3(3, 0, 0));
    // No time has passed since the last evaluation, so there is no interval to divide by, and the
    // jump must not count as infinite speed.
    EXPECT_FALSE(trigger->Evaluate(*brain));
    EXPECT_FALSE(trigger->Evaluate(*brain));
    // The next measurement starts from where the node was recorded at that time.
    world.Step(0.5f);
    player.node().SetPosition(player.node().position() + glm::vec3(0.25f, 0, 0));
    // 0.25 units in 0.5 s is a speed of 0.5. Had the position before the teleport been kept, the
    // distance would be 3.25 and the speed 6.5, which would fire.
    EXPECT_FALSE(trigger->Evaluate(*brain));
    world.Step(0.5f);
    player.node().SetPosition(player.node().position() + glm::vec3(3, 0, 0));
    EXPECT_TRUE(trigger->Evaluate(*brain));
}

TEST_F(SpeedTriggerTest, TheFirstFastNodeInListOrderWinsAndIsPinned) {
    auto& seek = AddState<Mindrel::SeekState>("Seek");
    engine::SceneObject& first = AddKnownPlayer(kTriggerPosition + glm::vec3(0, 0, 5));
    engine::SceneObject& second = AddKnownPlayer(kTriggerPosition + glm::vec3(0, 0, -5));
    trigger->setTransformAsSeekTarget = true;
    trigger->seekState = seek;
    Init(*trigger);
    trigger->Evaluate(*brain);
    world.Step(0.5f);
    first.node().SetPosition(first.node().position() + glm::vec3(3, 0, 0));
    // Twice as fast as the first node, 12 against 6, so the pinned target shows that list order
    // decides and not the highest speed.
    second.node().SetPosition(second.node().position() + glm::vec3(6, 0, 0));
    EXPECT_TRUE(trigger->Evaluate(*brain));
    EXPECT_TRUE(seek.specifySeekTarget);
    EXPECT_EQ(seek.seekTarget.get(), &first.node());
}

// Pinning is requested but seekState is left unset. That must cost only the pinning, not the
// trigger's answer.
TEST_F(SpeedTriggerTest, WithoutASeekStateItFiresWithoutPinning) {
    engine::SceneObject& player = AddKnownPlayer(kTriggerPosition + glm::vec3(0, 0, 5));
    trigger->setTransformAsSeekTarget = true;
    Init(*trigger);
    EXPECT_TRUE(MoveAndEvaluate(player, {3, 0, 0}, 0.5f));
}

TEST_F(SpeedTriggerTest, AfterFiringTheSpeedIsMeasuredSinceTheLastQuietEvaluation) {
    engine::SceneObject& player = AddKnownPlayer(kTriggerPosition + glm::vec3(0, 0, 5));
    // Chosen to lie between the later speeds: 3 units over 1 s is 3 and still fires, over 1.5 s it
    // is 2 and does not.
    trigger->speedThreshold = 2.5f;
    Init(*trigger);
    ASSERT_TRUE(MoveAndEvaluate(player, {3, 0, 0}, 0.5f));
    // Neither the position nor the time was recorded when it fired: 3 units over 1 s now.
    world.Step(0.5f);
    // The node has not moved since the trigger fired. If firing had recorded its position, the
    // speed here would be 0.
    EXPECT_TRUE(trigger->Evaluate(*brain));
    world.Step(0.5f);
    EXPECT_FALSE(trigger->Evaluate(*brain));  // 3 units over 1.5 s
}

TEST_F(SpeedTriggerTest, DisplayName) {
    EXPECT_EQ(trigger->GetDisplayName(), "Speed Exceeded");
}

}  // namespace
