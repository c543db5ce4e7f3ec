/*
 * Tests the two triggers that ask whether players can see the agent: one goes by the main camera's
 * screen and the walls before it, the other by lines to the known players. Each fixture has a
 * Trigger() helper that adds the trigger, runs a frame and initialises it, so bodies, players and
 * walls are placed before it is called. The answers run in opposite directions: the first trigger
 * holds when the agent is seen, the second when it is hidden from every player in range.
 */
#include "agent/triggers/view_triggers.h"

#include <gtest/gtest.h>

#include "agent/agent_arena.h"
#include "engine/media/media.h"

namespace {

using Mindrel::InPlayerViewTrigger;
using Mindrel::IsObstructedFromPlayers;

constexpr const char* kNoCameraWarning =
    "No main camera found, 'InPlayerViewTrigger' will not work without a main camera.";

class InPlayerViewTest : public agent_test::AgentArena {
protected:
    // Static media state outlives a test's world, so it is cleared before each test.
    InPlayerViewTest() : AgentArena(agent_test::kLoneBrain) { engine::ResetMediaStatics(); }

    // The camera trigger looks for the main camera, hence the tag. The position is set before
    // LookAt, because the direction to the target depends on it.
    engine::Camera& AddCamera(glm::vec3 position, glm::vec3 target) {
        engine::SceneObject& object = scene->Create("Main Camera");
        object.SetTag("MainCamera");
        object.node().SetPosition(position);
        object.node().LookAt(target);
        return object.AddComponent<engine::Camera>();
    }
    // The enemy's body: a box of half-sizes `extents` around its node.
    void GiveBody(glm::vec3 extents) {
        enemy->AddComponent<engine::SkinnedMeshRenderer>().localBounds = {{0, 0, 0}, extents};
    }
    // The trigger, made once the body exists so that its box is measured as it wakes.
    InPlayerViewTrigger& Trigger() {
        auto& trigger = AddTrigger<InPlayerViewTrigger>();
        Frames(1);  // colliders take their places in the physics step
        Init(trigger);
        return trigger;
    }
};

TEST_F(InPlayerViewTest, SeenOnScreenWithNothingInTheWay) {
    AddCamera({0, 1, -10}, {0, 1, 0});
    GiveBody({0.5f, 1, 0.5f});
    EXPECT_TRUE(Trigger().Evaluate(*brain));
}

TEST_F(InPlayerViewTest, NotSeenByACameraLookingAway) {
    AddCamera({0, 1, -10}, {0, 1, -20});
    GiveBody({0.5f, 1, 0.5f});
    EXPECT_FALSE(Trigger().Evaluate(*brain));
}

TEST_F(InPlayerViewTest, NotSeenBehindTheCamera) {
    // Behind the camera the projection mirrors the point into the screen, but its depth is negative.
    enemy->node().SetPosition({0, 0, -10});
    AddCamera({0, 0, 0}, {0, 0, 1});
    // So small a body is judged by its centre alone, which leaves the depth of that one point to
    // decide.
    GiveBody({0.005f, 0.005f, 0.005f});
    EXPECT_FALSE(Trigger().Evaluate(*brain));
}

TEST_F(InPlayerViewTest, AWallBetweenHidesTheAgent) {
    AddCamera({0, 1, -10}, {0, 1, 0});
    GiveBody({0.5f, 1, 0.5f});
    // Halfway along the line of sight and much larger than the body, so it covers the centre and
    // all the corners.
    AddWall({0, 0, -5}, {10, 10, 0.5f});
    EXPECT_FALSE(Trigger().Evaluate(*brain));
}

TEST_F(InPlayerViewTest, TheAgentsOwnCollidersDoNotHideIt) {
    AddCamera({0, 1, -10}, {0, 1, 0});
    GiveBody({0.5f, 1, 0.5f});
    enemy->AddComponent<engine::BoxCollider>().size = {1, 2, 1};
    // The shield stands in front of the whole body, just as a wall would; being a child of the
    // enemy is what keeps it from counting.
    engine::SceneObject& shield = scene->Create("Shield", &enemy->node());
    shield.node().SetLocalPosition({0, 0, -0.8f});
    shield.AddComponent<engine::BoxCollider>().size = {3, 3, 0.1f};
    EXPECT_TRUE(Trigger().Evaluate(*brain));
}

TEST_F(InPlayerViewTest, WithoutACameraItWarnsAndWaitsForOne) {
    GiveBody({0.5f, 1, 0.5f});
    InPlayerViewTrigger& trigger = Trigger();
    EXPECT_TRUE(world.log().Contains(engine::LogLevel::Warning, kNoCameraWarning));
    EXPECT_FALSE(trigger.Evaluate(*brain));
    AddCamera({0, 1, -10}, {0, 1, 0});
    // The camera is found by Evaluate itself, with no second Init and no frame in between.
    EXPECT_TRUE(trigger.Evaluate(*brain));
    EXPECT_EQ(trigger.GetDisplayName(), "In Player View");
}

TEST_F(InPlayerViewTest, TheBoxMovesWithTheAgent) {
    AddCamera({0, 1, -10}, {0, 1, 0});
    GiveBody({0.5f, 1, 0.5f});
    InPlayerViewTrigger& trigger = Trigger();
    EXPECT_TRUE(trigger.Evaluate(*brain));
    // A box left where it was measured, at the origin, would still be on screen.
    enemy->node().SetPosition({100, 0, 0});
    EXPECT_FALSE(trigger.Evaluate(*brain));
}

// Places a cube near the right edge of the screen so that only the choice of tested points
// decides. With half-size 0.02 at 10.27 the centre is off screen but the left side, at 10.25, is
// on it, so the corners make it seen. With half-size 0.01 the left side, at 10.26, would be on
// screen too, yet the answer is false, because so small a box is tested by its centre only.
struct PointsCase {
    const char* name;
    float halfSize;
    float centreX;  // the screen's right edge is at 10.264 at the box's depth of 10
    bool expected;
};

// Reuses the camera and body helpers of the plain fixture and adds the parameter to them.
class ViewPointsTest : public InPlayerViewTest, public testing::WithParamInterface<PointsCase> {};

TEST_P(ViewPointsTest, TestsTheCentreAndEightCornersOrTheCentreAlone) {
    const PointsCase& c = GetParam();
    enemy->node().SetPosition({c.centreX, 0, 10});
    AddCamera({0, 0, 0}, {0, 0, 1});
    GiveBody(glm::vec3(c.halfSize));
    EXPECT_EQ(Trigger().Evaluate(*brain), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ViewPointsTest,
                         testing::Values(PointsCase{"CentreOnScreen", 0.01f, 10.25f, true},
                                         PointsCase{"OnlyACornerOnScreen", 0.02f, 10.27f, true},
                                         PointsCase{"ASmallBoxIsItsCentre", 0.01f, 10.27f, false},
                                         PointsCase{"AllOffScreen", 0.02f, 10.4f, false}),
                         [](const testing::TestParamInfo<PointsCase>& info) { return info.param.name; });

// ---- Hidden from every player ----

class ObstructionTest : public agent_test::AgentArena {
protected:
    ObstructionTest() : AgentArena(agent_test::kLoneBrain) {}
    // Each call adds one more trigger and runs a frame, so a test can call it again after adding a
    // wall and have that wall counted.
    IsObstructedFromPlayers& Trigger() {
        auto& trigger = AddTrigger<IsObstructedFromPlayers>();
        Frames(1);
        Init(trigger);
        return trigger;
    }
};

// With no players there is no clear line to find, so the trigger holds.
TEST_F(ObstructionTest, HiddenFromNobodyWhenThereIsNobody) {
    EXPECT_TRUE(Trigger().Evaluate(*brain));
    EXPECT_EQ(Trigger().GetDisplayName(), "Is Obstructed From Players");
}

TEST_F(ObstructionTest, APlayerWithAClearLineSeesTheAgent) {
    // This player has no collider, so the line meets nothing at all, which is what counts as
    // clear.
    AddKnownPlayer({0, 1.5f, 10});
    EXPECT_FALSE(Trigger().Evaluate(*brain));
}

TEST_F(ObstructionTest, AnyHitObstructsThePlayersOwnBodyIncluded) {
    AddKnownPlayer({0, 1.5f, 10}).AddComponent<engine::CapsuleCollider>();
    EXPECT_TRUE(Trigger().Evaluate(*brain));
}

TEST_F(ObstructionTest, OneClearPlayerIsEnough) {
    AddKnownPlayer({0, 1.5f, 10});
    AddKnownPlayer({0, 1.5f, -10});
    // Blocks only the player on the +Z side; the one at -Z still has a clear line, so the agent is
    // not hidden until the second wall stands.
    AddWall({0, 1.5f, 5}, {4, 4, 0.5f});
    EXPECT_FALSE(Trigger().Evaluate(*brain));
    AddWall({0, 1.5f, -5}, {4, 4, 0.5f}, "Second Wall");
    EXPECT_TRUE(Trigger().Evaluate(*brain));
}

TEST_F(ObstructionTest, PlayersBeyondTheDistanceAreSkipped) {
    AddKnownPlayer({0, 1.5f, 20});
    IsObstructedFromPlayers& trigger = Trigger();
    // At 20 the only player is skipped, which leaves nobody to see the agent, so the trigger
    // holds; 20.5 brings the player back in.
    trigger.maximumCheckDistance = 20;
    EXPECT_TRUE(trigger.Evaluate(*brain)) << "exactly at the distance is beyond it";
    trigger.maximumCheckDistance = 20.5f;
    EXPECT_FALSE(trigger.Evaluate(*brain));
    engine::Gizmos gizmos;
    trigger.DrawGizmos(gizmos);
    // One player is within the distance, so one item is drawn; the size is asserted because the
    // next line indexes it.
    ASSERT_EQ(gizmos.items().size(), 1u);
    EXPECT_EQ(gizmos.items()[0].b, glm::vec3(0, 1.5f, 20));
}

}  // namespace
