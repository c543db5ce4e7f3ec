/*
 * Tests the path and off-mesh-link triggers against a real baked navigation mesh. The fixtures lay
 * floors, place an agent, bake, and then initialise a trigger that no state holds, so it is
 * evaluated only where a test asks. Path tests compare the normal and inverted answers, since a
 * trigger that cannot decide fires in both modes. Planned paths are observed through the gizmos
 * the trigger draws.
 */
#include "agent/triggers/navigation_triggers.h"

#include <gtest/gtest.h>

#include "agent/agent_arena.h"

namespace {

using Mindrel::IsOnOffMeshLinkTrigger;
using Mindrel::PathReachableTrigger;

constexpr float kFrame = 1.0f / 50;

class NavigationTriggerTest : public agent_test::AgentArena {
protected:
    NavigationTriggerTest() : AgentArena(agent_test::kLoneBrain) {}
    engine::NavMeshAgent& AddAgent() {
        // Placed before the agent is added, so paths start at z = -3; the replanning test relies
        // on that as its first corner.
        enemy->node().SetPosition({0, 0, -3});
        return enemy->AddComponent<engine::NavMeshAgent>();
    }

    // Whether the trigger fires through the base protocol, normal and inverted.
    std::pair<bool, bool> FiresNormalAndInverted(Mindrel::BaseTrigger& trigger) {
        trigger.invertResult = false;
        const bool normal = trigger.HandleEvaluate(*brain);
        trigger.invertResult = true;
        const bool inverted = trigger.HandleEvaluate(*brain);
        // Put back to normal, so that a later evaluation in the same test is not inverted.
        trigger.invertResult = false;
        return {normal, inverted};
    }
};

class PathReachableTest : public NavigationTriggerTest {
protected:
    PathReachableTest() {
        // Floors 20 and 10 wide, centred 40 apart, leave a gap with no link across it, so no
        // complete path leads to the island.
        AddFloor({0, 0, 0}, {20, 1, 20});
        AddFloor({40, 0, 0}, {10, 1, 10});  // an island
        AddAgent();
        Bake();
        auto& watch = AddState("Watch");
        trigger = &AddTrigger<PathReachableTrigger>();
        StartIn(watch);
        Init(*trigger);
    }

    PathReachableTrigger* trigger;
};

TEST_F(PathReachableTest, APlayerOnTheSameFloorIsReachable) {
    AddKnownPlayer({3, 0, 5});
    EXPECT_EQ(FiresNormalAndInverted(*trigger), std::make_pair(true, false));
}

TEST_F(PathReachableTest, APlayerOnAnIslandIsNot) {
    AddKnownPlayer({40, 0, 0});
    EXPECT_EQ(FiresNormalAndInverted(*trigger), std::make_pair(false, true));
}

TEST_F(PathReachableTest, IgnoringHeightAPathEndingBelowThePlayerReachesIt) {
    // The path ends on the floor 2 units below the player, 0.05 units beside it.
    AddKnownPlayer({3.05f, 2, 5});
    // Height is ignored by default: only the 0.05 units sideways count. With height included the
    // distance is about 2, too far to count as reached.
    EXPECT_TRUE(trigger->Evaluate(*brain));
    trigger->ignoreYPosition = false;
    Init(*trigger);
    EXPECT_FALSE(trigger->Evaluate(*brain));
}

// With no player there is no path to judge, and inversion does not turn that answer into false:
// the pair is (true, true), not (true, false).
TEST_F(PathReachableTest, WithoutAPlayerItFiresBothWays) {
    EXPECT_EQ(FiresNormalAndInverted(*trigger), std::make_pair(true, true));
}

TEST_F(PathReachableTest, ThePathIsPlannedAgainOnlyWhenThePlayerMoves) {
    engine::SceneObject& player = AddKnownPlayer({3, 0, 5});
    const auto firstCorner = [this] {
        engine::Gizmos gizmos;
        trigger->DrawGizmos(gizmos);
        // A far-off point stands for "nothing drawn", so a missing path fails the position checks
        // and front() is not called on an empty list.
        return gizmos.items().empty() ? glm::vec3(-1000) : gizmos.items().front().a;
    };
    trigger->Evaluate(*brain);
    const glm::vec3 start = firstCorner();
    EXPECT_NEAR(start.z, -3, 0.1f);
    // A path planned now would start near z = 0. The unchanged first corner at z = -3 therefore
    // shows that the stored path was kept.
    enemy->GetComponent<engine::NavMeshAgent>()->Warp({0, 0, 0});
    trigger->Evaluate(*brain);
    EXPECT_EQ(firstCorner(), start) << "the agent moved, the player did not";
    // Moving the player by 1 unit is enough to force a new plan, which starts from where the agent
    // was warped to.
    player.node().SetPosition({3, 0, 6});
    trigger->Evaluate(*brain);
    EXPECT_NEAR(firstCorner().z, 0, 0.1f);
}

TEST_F(PathReachableTest, DrawsTheDestinationOnlyOnceItHasOne) {
    engine::Gizmos gizmos;
    trigger->DrawGizmos(gizmos);
    EXPECT_TRUE(gizmos.items().empty());
    AddKnownPlayer({3, 0, 5});
    trigger->Evaluate(*brain);
    trigger->DrawGizmos(gizmos);
    // ASSERT, not EXPECT: back() on an empty list below would be undefined.
    ASSERT_GE(gizmos.items().size(), 3u);  // two corners at least, then the destination
    EXPECT_EQ(gizmos.items().back().a, glm::vec3(3, 0, 5));
    EXPECT_EQ(gizmos.items().back().b.x, 0.5f);
    EXPECT_EQ(trigger->GetDisplayName(), "Path Status");
}

// Built on the base fixture because PathReachableTest adds an agent in its constructor.
TEST_F(NavigationTriggerTest, PathReachableWithoutANavigationAgentFiresBothWays) {
    AddFloor({0, 0, 0}, {20, 1, 20});
    Bake();
    AddKnownPlayer({3, 0, 5});
    auto& trigger = AddTrigger<PathReachableTrigger>();
    Frames(1);
    Init(trigger);
    EXPECT_EQ(FiresNormalAndInverted(trigger), std::make_pair(true, true));
}

// The agent sits on a child of the brain's object and must not be picked up from there.
TEST_F(NavigationTriggerTest, OffMeshLinkNeedsAnAgentOnTheBrainsOwnObject) {
    engine::SceneObject& body = scene->Create("Body", &enemy->node());
    body.AddComponent<engine::NavMeshAgent>();
    auto& trigger = AddTrigger<IsOnOffMeshLinkTrigger>();
    Init(trigger);
    EXPECT_FALSE(trigger.Evaluate(*brain));
    EXPECT_EQ(trigger.GetDisplayName(), "Is On Off Mesh Link");
}

TEST_F(NavigationTriggerTest, OffMeshLinkHoldsWhileTheAgentWaitsOnALink) {
    AddFloor({0, 0, 0}, {10, 1, 10});
    AddFloor({0, 0, 14}, {10, 1, 10});
    engine::SceneObject& from = scene->Create("Link Start");
    from.node().SetPosition({0, 0, 4});
    engine::SceneObject& to = scene->Create("Link End");
    to.node().SetPosition({0, 0, 10});
    auto& link = scene->Create("Link").AddComponent<engine::OffMeshLink>();
    link.startTransform = from.node();
    link.endTransform = to.node();
    engine::NavMeshAgent& agent = AddAgent();
    // Keeps the agent waiting at the link until CompleteOffMeshLink is called; otherwise it would
    // cross by itself and the state under test would pass.
    agent.autoTraverseOffMeshLink = false;
    Bake();
    auto& trigger = AddTrigger<IsOnOffMeshLinkTrigger>();
    Init(trigger);
    EXPECT_FALSE(trigger.Evaluate(*brain));
    ASSERT_TRUE(agent.SetDestination({0, 0, 15}));
    // Bounded at 500 frames of 1/50 s, 10 s of game time, so an agent that never reaches the link
    // fails the assertion below and does not hang the test.
    for (int frame = 0; frame < 500 && !agent.isOnOffMeshLink(); ++frame) {
        world.Step(kFrame);
    }
    ASSERT_TRUE(agent.isOnOffMeshLink());
    EXPECT_TRUE(trigger.Evaluate(*brain));
    agent.CompleteOffMeshLink();
    // No frame is stepped in between: the trigger must see the completed link at once.
    EXPECT_FALSE(trigger.Evaluate(*brain));
}

}  // namespace
