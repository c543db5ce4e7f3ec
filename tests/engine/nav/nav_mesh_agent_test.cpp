// Navigation agents on the crowd: walking, stopping, writing their position or not, turning, off-mesh links,
// joining and leaving, and surviving a re-bake.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/nav/nav_fixture.h"

namespace {

using engine::NavMeshAgent;
using nav_testing::FlatDistance;
using nav_testing::kFrame;
using nav_testing::NavTest;

// A 20 x 20 m floor.
class AgentTest : public NavTest {
protected:
    // Lays the floor without baking, so that a test can still add boxes; a collider made after
    // Bake is not on the mesh until the next one.
    AgentTest() { Floor({0, 0, 0}, {20, 20}); }
    // Compares x and z alone, because a node's height also carries baseOffset and the mesh's own
    // height error. A test with baseOffset 1 can therefore still name its goal at y = 0.
    bool Near(const NavMeshAgent& agent, glm::vec3 point, float distance = 0.1f) const {
        return FlatDistance(agent.node().position(), point) <= distance;
    }
};

TEST_F(AgentTest, AgentReachesItsDestinationInAboutDistanceOverSpeed) {
    Bake();
    for (const float speed : {2.0f, 5.0f}) {
        SCOPED_TRACE(speed);
        NavMeshAgent& agent = Agent({-8, 0, -3});
        agent.speed = speed;
        const glm::vec3 target{8, 0, -3};
        ASSERT_TRUE(agent.SetDestination(target));
        EXPECT_TRUE(agent.hasPath());
        // The clock stops up to 0.1 m early, which saves 0.05 s at speed 2 and 0.02 s at speed 5.
        // The time still exceeds the ideal 8 s and 3.2 s because speeding up and slowing down cost
        // more than that.
        const float taken = RunUntil([&] { return Near(agent, target); }, 20);
        const float ideal = 16 / speed;
        EXPECT_GT(taken, ideal);
        EXPECT_LT(taken, ideal + 1.5f);  // speeding up and slowing down
        // Near was content with 0.1 m. The extra second lets the agent settle, after which it must
        // be closer, have dropped its path and be at rest.
        RunFor(1);
        EXPECT_LT(FlatDistance(agent.node().position(), target), 0.06f);
        EXPECT_FALSE(agent.hasPath());
        EXPECT_LT(glm::length(agent.velocity()), 0.05f);
        // The next round puts its agent on the same spot, so this one has to be gone first; the
        // step gives the removal a frame to take effect.
        scene->Destroy(agent.object());
        world.Step(kFrame);
    }
}

TEST_F(AgentTest, AgentStopsWithinItsStoppingDistance) {
    Bake();
    NavMeshAgent& agent = Agent({-8, 0, 0});
    agent.stoppingDistance = 2;
    const glm::vec3 target{6, 0, 0};
    agent.SetDestination(target);
    RunFor(8);
    const float left = FlatDistance(agent.node().position(), target);
    // The start is 14 m from the target. The upper bound says the agent came within its stopping
    // distance, and the lower one that it did not simply walk on to the target; between them lie
    // 1.2 m for braking.
    EXPECT_LE(left, 2.0f);
    EXPECT_GT(left, 0.8f);
    // Zero although up to 2 m are left on the ground: once the agent has stopped within its
    // stopping distance, nothing remains to be walked.
    EXPECT_FLOAT_EQ(agent.remainingDistance(), 0);
}

TEST_F(AgentTest, StoppedAgentStaysAndResumesTowardItsDestination) {
    Bake();
    NavMeshAgent& agent = Agent({-8, 0, 0});
    const glm::vec3 target{8, 0, 0};
    agent.SetDestination(target);
    RunFor(1);
    agent.SetIsStopped(true);
    RunFor(1);  // braking
    // Taken after the braking second, so that the slide to a halt does not count as movement in
    // the checks below.
    const glm::vec3 stoppedAt = agent.node().position();
    EXPECT_LT(stoppedAt.x, 0);
    RunFor(2);
    EXPECT_LT(glm::distance(agent.node().position(), stoppedAt), 0.01f);
    EXPECT_TRUE(agent.isStopped());
    EXPECT_EQ(agent.destination(), target);

    agent.SetDestination({8, 0, 2});  // kept for later: a stopped agent does not set off
    RunFor(1);
    EXPECT_LT(glm::distance(agent.node().position(), stoppedAt), 0.01f);

    // Resuming must pick up the newer goal. The two goals lie 2 m apart and Near allows 0.1 m, so
    // arriving at the first one cannot pass for arriving at the second.
    agent.SetIsStopped(false);
    RunUntil([&] { return Near(agent, {8, 0, 2}); }, 10);
    EXPECT_TRUE(Near(agent, {8, 0, 2}));
}

TEST_F(AgentTest, WithoutUpdatePositionTheNodeStaysAndAMovedNodeIsWhereTheAgentContinues) {
    Bake();
    NavMeshAgent& agent = Agent({-8, 0, 0});
    agent.updatePosition = false;
    const glm::vec3 placed = agent.node().position();  // on the mesh, where it joined
    agent.SetDestination({8, 0, 0});
    RunFor(1);
    EXPECT_EQ(agent.node().position(), placed);
    // The agent walks on in the simulation while its node stays at x = -8. That gap of over 1 m
    // must not count as someone moving the node, or the agent would be pulled back every frame.
    const glm::vec3 simulated = agent.nextPosition();
    EXPECT_GT(simulated.x, -7);
    EXPECT_GT(glm::length(agent.velocity()), 1);

    agent.node().SetPosition({0, 0, 6});  // moved by someone else
    world.Step(kFrame);
    // The 0.2 m leave room for the walking done in the same frame that picks up the new place.
    EXPECT_LT(FlatDistance(agent.nextPosition(), {0, 0, 6}), 0.2f);
    // No new SetDestination: the goal given before the move still holds, and the agent covers the
    // 10 m from (0, 0, 6) to (8, 0, 0) on its own.
    RunUntil([&] { return FlatDistance(agent.nextPosition(), {8, 0, 0}) < 0.1f; }, 10);
    EXPECT_LT(FlatDistance(agent.nextPosition(), {8, 0, 0}), 0.1f);
    EXPECT_EQ(agent.node().position(), glm::vec3(0, 0, 6));
}

TEST_F(AgentTest, AWrittenNodeMovedBySomeoneElseIsWhereTheAgentContinues) {
    Bake();
    NavMeshAgent& agent = Agent({-8, 0, 0});
    agent.baseOffset = 1;
    agent.SetDestination({8, 0, 0});
    world.Step(kFrame);
    EXPECT_NEAR(agent.node().position().y, 1, 0.15f);  // the node stands baseOffset above the mesh
    RunFor(1);
    // The height of 1 matches baseOffset, so the point beneath the node lies on the mesh.
    agent.node().SetPosition({0, 1, -6});
    world.Step(kFrame);
    EXPECT_LT(FlatDistance(agent.node().position(), {0, 0, -6}), 0.2f);
    // Moving the node keeps the path, unlike Warp, which drops it; the walk to (8, 0, 0) then goes
    // on without a new request.
    EXPECT_TRUE(agent.hasPath());
    RunUntil([&] { return Near(agent, {8, 0, 0}); }, 10);
    EXPECT_TRUE(Near(agent, {8, 0, 0}));
}

TEST_F(AgentTest, AngularSpeedZeroNeverTurnsTheNode) {
    // Spans x = -5 to 5 across the straight way and has to stand before the bake. Going around it
    // makes the agent change direction, which gives it several occasions to turn.
    Box("Wall", {0, 1, 0}, {10, 2, 0.4f});
    Bake();
    NavMeshAgent& agent = Agent({0, 0, -4});
    agent.angularSpeed = 0;
    // An angle that is not the heading of the walk, so a node turned toward its velocity could not
    // match it by chance. The comparison below is exact and runs after each of the 300 frames, 5 s
    // in all.
    const glm::quat facing = glm::angleAxis(glm::radians(33.0f), engine::kUp);
    agent.node().SetRotation(facing);
    agent.SetDestination({0, 0, 4});
    for (int i = 0; i < 300; ++i) {
        world.Step(kFrame);
        ASSERT_EQ(agent.node().rotation(), facing) << "frame " << i;
    }
    EXPECT_GT(agent.node().position().z, 0);  // it did walk around the wall
}

TEST_F(AgentTest, AgentTurnsTowardItsVelocityAtMostAtItsAngularSpeed) {
    Bake();
    NavMeshAgent& agent = Agent({0, 0, 0});
    agent.angularSpeed = 90;
    agent.SetDestination({8, 0, 0});  // to its right: a quarter turn from facing +z
    float turned = 0;
    // 60 frames make one second, in which 90 degrees per second just complete the quarter turn at
    // no more than 1.5 degrees a frame. Reaching 88 degrees thus also demands that the turn starts
    // nearly at once.
    for (int i = 0; i < 60; ++i) {
        const glm::quat before = agent.node().rotation();
        world.Step(kFrame);
        const float step = engine::AngleDegrees(before * engine::kForward, agent.node().forward());
        EXPECT_LE(step, 90 * kFrame + 0.01f);
        turned += step;
    }
    EXPECT_NEAR(turned, 90, 2);
    EXPECT_GT(agent.node().forward().x, 0.99f);
}

TEST_F(AgentTest, WarpMovesTheAgentAndDropsItsPath) {
    Bake();
    NavMeshAgent& agent = Agent({-8, 0, 0});
    agent.SetDestination({8, 0, 0});
    RunFor(0.5f);
    // The target lies 0.5 m above the floor and is still accepted.
    ASSERT_TRUE(agent.Warp({5, 0.5f, 5}));
    // No frame has run since the call, so Warp itself must have written the node.
    EXPECT_LT(FlatDistance(agent.node().position(), {5, 0, 5}), 0.01f);
    EXPECT_FALSE(agent.hasPath());
    // Had the old destination survived in the crowd, this second would carry the agent off toward
    // (8, 0, 0).
    RunFor(1);
    EXPECT_LT(FlatDistance(agent.node().position(), {5, 0, 5}), 0.3f);
    // The floor ends at x = 10 and z = 10, so no mesh is near. A refused Warp has to leave the
    // agent where it stands.
    EXPECT_FALSE(agent.Warp({50, 0, 50}));
    EXPECT_LT(FlatDistance(agent.node().position(), {5, 0, 5}), 0.3f);
}

TEST_F(AgentTest, CalculatePathStartsAtTheAgent) {
    Bake();
    NavMeshAgent& agent = Agent({-5, 0, 2});
    engine::NavMeshPath path;
    ASSERT_TRUE(agent.CalculatePath({5, 0, 2}, path));
    EXPECT_EQ(path.status, engine::NavMeshPathStatus::PathComplete);
    EXPECT_LT(FlatDistance(path.corners.front(), {-5, 0, 2}), 0.01f);
    EXPECT_FALSE(agent.hasPath());  // planning does not move it
}

TEST_F(AgentTest, DisablingLeavesTheCrowdAndEnablingRejoinsAtTheNode) {
    Bake();
    NavMeshAgent& agent = Agent({-8, 0, 0});
    agent.SetDestination({8, 0, 0});
    RunFor(1);
    agent.SetEnabled(false);
    // Both refusals are expected at once, without a frame in between: leaving the crowd is part of
    // SetEnabled.
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.SetDestination({8, 0, 0}));
    agent.node().SetPosition({3, 0, 7});
    RunFor(1);
    // Compared exactly, because a disabled agent must not write its node at all, not even to
    // settle it on the mesh.
    EXPECT_EQ(agent.node().position(), glm::vec3(3, 0, 7));
    agent.SetEnabled(true);
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.hasPath());  // the old destination went with the crowd
    // Rejoining reads the node's present place. The agent left the crowd somewhere on the line z =
    // 0, so a remembered position would be about 7 m off.
    EXPECT_LT(FlatDistance(agent.nextPosition(), {3, 0, 7}), 0.01f);
    RunFor(1);
    EXPECT_LT(FlatDistance(agent.node().position(), {3, 0, 7}), 0.01f);
}

// The crowd hands a leaver's slot to the next agent that joins: nothing of the leaver's way may come with it,
// through the step, a re-bake or the leaver's own return.
TEST_F(AgentTest, AgentsThatJoinInPlaceOfLeaversStartAfreshAndKeepTheirOwnWays) {
    Bake();
    NavMeshAgent& first = Agent({-8, 0, -6}, "First");
    NavMeshAgent& leaver = Agent({-8, 0, 0}, "Leaver");
    NavMeshAgent& walker = Agent({-8, 0, 6}, "Walker");
    const glm::vec3 leaverGoal{8, 0, 0};
    const glm::vec3 walkerGoal{8, 0, 6};
    ASSERT_TRUE(leaver.SetDestination(leaverGoal));
    ASSERT_TRUE(walker.SetDestination(walkerGoal));
    RunFor(1);
    // The order shuffles the slots. Counting them from 0, First, Leaver and Walker hold 0, 1 and
    // 2; Leaver frees 1, Newcomer takes it, First frees 0, and Leaver returns into that one. Each
    // of the two joiners so sits in a slot that belonged to another agent.
    leaver.SetEnabled(false);
    NavMeshAgent& newcomer = Agent({0, 0, -3}, "Newcomer");
    first.SetEnabled(false);
    const glm::vec3 firstLeft = first.node().position();
    leaver.SetEnabled(true);
    // Baked again with no frame in between, so leftovers of the old slots would have to be carried
    // over by the re-bake itself.
    Bake();

    // A re-bake brings back the agents that were in the crowd, not one that is disabled.
    EXPECT_FALSE(first.isOnNavMesh());
    for (const NavMeshAgent* fresh : {&newcomer, &leaver}) {
        SCOPED_TRACE(fresh->object().name());
        EXPECT_TRUE(fresh->isOnNavMesh());
        EXPECT_FALSE(fresh->hasPath());
        EXPECT_FLOAT_EQ(fresh->remainingDistance(), 0);
    }
    EXPECT_EQ(leaver.destination(), leaverGoal);  // kept, though no longer walked to
    const glm::vec3 leaverStood = leaver.node().position();
    // 5 m from where Newcomer stands and away from Leaver's goal, so arriving there shows that it
    // follows its own request.
    const glm::vec3 newcomerGoal{0, 0, -8};
    ASSERT_TRUE(newcomer.SetDestination(newcomerGoal));
    RunFor(6);
    // Walker never left. Its path has to outlast the others' changes of slot and the re-bake
    // without a new request.
    EXPECT_TRUE(Near(walker, walkerGoal));
    EXPECT_TRUE(Near(newcomer, newcomerGoal));
    EXPECT_LT(FlatDistance(leaver.node().position(), leaverStood), 0.01f);
    EXPECT_EQ(first.node().position(), firstLeft);
}

TEST_F(NavTest, AgentsWithoutAMeshStandStillUntilOneIsBaked) {
    // The plain fixture lays no floor, so this agent exists before there is any mesh to join.
    NavMeshAgent& agent = Agent({1, 0, 1});
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.SetDestination({5, 0, 5}));
    EXPECT_FALSE(agent.Warp({2, 0, 2}));
    engine::NavMeshPath path;
    EXPECT_FALSE(agent.CalculatePath({5, 0, 5}, path));
    RunFor(0.5f);
    // Exact, since without a mesh there is nothing to settle the node on and nothing may write to
    // it.
    EXPECT_EQ(agent.node().position(), glm::vec3(1, 0, 1));
    EXPECT_EQ(agent.velocity(), glm::vec3(0));

    Floor({0, 0, 0}, {12, 12});
    Bake();
    // Baking takes in agents that were already waiting, within the call itself and without
    // enabling them again.
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_TRUE(agent.SetDestination({5, 0, 5}));
    RunFor(4);
    EXPECT_LT(FlatDistance(agent.node().position(), {5, 0, 5}), 0.1f);
}

TEST_F(NavTest, AnAgentFarFromTheMeshSaysSoAndJoinsWhenItsNodeIsBroughtNear) {
    Floor({0, 0, 0}, {12, 12});
    Bake();
    // The floor reaches x = 6, which leaves this agent 34 m away from it. The warning is looked
    // for before any frame, as the attempt to join is made when the agent is added.
    NavMeshAgent& agent = Agent({40, 0, 0}, "Stray");
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_TRUE(world.log().Contains(engine::LogLevel::Warning,
                                     "NavMeshAgent on 'Stray': not near the navigation mesh"));
    RunFor(0.2f);
    // Moving the node is enough: the next step tries again to join, with no call on the agent.
    agent.node().SetPosition({2, 0, 2});
    world.Step(kFrame);
    EXPECT_TRUE(agent.isOnNavMesh());
}

TEST_F(AgentTest, AgentsKeepWalkingThroughAReBake) {
    Bake();
    NavMeshAgent& agent = Agent({-8, 0, 0});
    NavMeshAgent& idle = Agent({-8, 0, 5});
    agent.SetDestination({8, 0, 0});
    RunFor(1);
    const float before = agent.node().position().x;
    // Crosses the straight way at x = 3 from z = -5 to 5. The floor goes on to z = 10 on both
    // sides, so the path planned earlier is blocked but a way around remains.
    Box("Wall", {3, 1, 0}, {0.4f, 2, 10});
    Bake();
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_TRUE(idle.isOnNavMesh());
    // No frame has passed since the bake, so any shift would come from putting the agent back into
    // the crowd.
    EXPECT_NEAR(agent.node().position().x, before, 0.01f);
    RunUntil([&] { return Near(agent, {8, 0, 0}); }, 10);
    EXPECT_TRUE(Near(agent, {8, 0, 0}));
    // An agent that had no destination must not come out of the re-bake with one.
    EXPECT_LT(FlatDistance(idle.node().position(), {-8, 0, 5}), 0.01f);
}

TEST_F(AgentTest, ManyAgentsAllJoin) {
    Bake();
    std::vector<NavMeshAgent*> agents;
    // Ten columns 2 m apart and seven rows. Agent 37, for example, has column 7 and row 3 and
    // stands at x = -9 + 14 = 5 and z = -9 + 6 = -3.
    for (int i = 0; i < 70; ++i) {
        agents.push_back(
            &Agent({-9.0f + static_cast<float>(i % 10) * 2, 0, -9.0f + static_cast<float>(i / 10) * 2}));
        agents.back()->radius = 0.3f;
    }
    for (const NavMeshAgent* agent : agents) {
        EXPECT_TRUE(agent->isOnNavMesh());
    }
    // The first agent crosses the grid diagonally, about 25.5 m, past the standing ones. The last
    // row is at z = 3, so nobody occupies its goal; the 1 m tolerance allows for steering around
    // the others.
    agents.front()->SetDestination({9, 0, 9});
    RunFor(12);
    EXPECT_LT(FlatDistance(agents.front()->node().position(), {9, 0, 9}), 1.0f);
}

TEST_F(AgentTest, ChangedSettingsReachTheCrowd) {
    Bake();
    NavMeshAgent& agent = Agent({-8, 0, 0});
    agent.SetDestination({8, 0, 0});
    RunFor(1);
    // Written straight to the field during the walk. The change has to take hold without a call on
    // the agent or a new destination.
    agent.speed = 1;
    RunFor(1);
    EXPECT_NEAR(glm::length(agent.velocity()), 1, 0.05f);
    agent.speed = -3;  // counts as 0
    RunFor(1);
    EXPECT_LT(glm::length(agent.velocity()), 0.01f);
    // A bad speed that spoiled the simulation could leave a NaN in the position, which would then
    // spread to whatever reads the node.
    EXPECT_TRUE(std::isfinite(agent.node().position().x));
}

// Two floors with a 2 m gap between x = -1 and 1, bridged by a link from (-1.5, 0, 0) to (1.5, 0, 0).
class LinkAgentTest : public NavTest {
protected:
    LinkAgentTest() {
        // The floors cover x = -10 to -1 and 1 to 10, so both link ends lie 0.5 m in from the
        // edges. The bake comes last because it reads the link's end nodes.
        Floor({-5.5f, 0, 0}, {9, 6});
        Floor({5.5f, 0, 0}, {9, 6});
        engine::SceneObject& start = scene->Create("LinkStart");
        start.node().SetPosition(kStart);
        engine::SceneObject& end = scene->Create("LinkEnd");
        end.node().SetPosition(kEnd);
        auto& link = scene->Create("Link").AddComponent<engine::OffMeshLink>();
        link.startTransform = start.node();
        link.endTransform = end.node();
        Bake();
    }
    static constexpr glm::vec3 kStart{-1.5f, 0, 0};
    static constexpr glm::vec3 kEnd{1.5f, 0, 0};
    // The tests walk from z = 1 to this goal at z = 1, while the link lies at z = 0, so an agent
    // has to leave the straight line to reach it.
    static constexpr glm::vec3 kGoal{7, 0, 1};
};

TEST_F(LinkAgentTest, WithoutAutoTraversalTheAgentWaitsAtTheLinksStartUntilItIsCompleted) {
    NavMeshAgent& agent = Agent({-7, 0, 1});
    agent.autoTraverseOffMeshLink = false;
    agent.SetDestination(kGoal);
    RunUntil([&] { return agent.isOnOffMeshLink(); }, 6);
    // RunUntil also returns when its time is up, so the link must be confirmed before its ends are
    // read.
    ASSERT_TRUE(agent.isOnOffMeshLink());
    // The link's ends as they lie on the mesh, which keeps an agent radius from the floors' edges.
    EXPECT_LT(glm::distance(agent.offMeshLinkStart(), kStart), 0.25f);
    EXPECT_LT(glm::distance(agent.offMeshLinkEnd(), kEnd), 0.25f);

    RunFor(1);  // it has walked up to the start, to within its radius, and waits there
    const glm::vec3 waiting = agent.node().position();
    EXPECT_LT(FlatDistance(waiting, agent.offMeshLinkStart()), agent.radius);
    RunFor(2);
    EXPECT_TRUE(agent.isOnOffMeshLink());
    EXPECT_LT(glm::distance(agent.node().position(), waiting), 0.01f);
    agent.SetDestination(kGoal);  // as a brain asks every frame: still waiting
    RunFor(0.5f);
    EXPECT_LT(glm::distance(agent.node().position(), waiting), 0.01f);

    // Puts the agent at the far end within the call, as the next two checks run before any frame.
    // The path stays, so it walks on to the goal without being asked again.
    agent.CompleteOffMeshLink();
    EXPECT_FALSE(agent.isOnOffMeshLink());
    EXPECT_LT(FlatDistance(agent.node().position(), kEnd), 0.25f);
    RunUntil([&] { return FlatDistance(agent.node().position(), kGoal) < 0.1f; }, 6);
    EXPECT_LT(FlatDistance(agent.node().position(), kGoal), 0.1f);
}

TEST_F(LinkAgentTest, WithAutoTraversalTheCrowdCarriesTheAgentAcross) {
    NavMeshAgent& agent = Agent({-7, 0, 1});
    agent.SetDestination(kGoal);
    // Latched during the run, because the crossing is over by the time the goal is reached and
    // isOnOffMeshLink is false again.
    bool sawLink = false;
    const float taken = RunUntil(
        [&] {
            if (agent.isOnOffMeshLink()) {
                sawLink = true;
                EXPECT_LT(glm::distance(agent.offMeshLinkEnd(), kEnd), 0.25f);
            }
            return FlatDistance(agent.node().position(), kGoal) < 0.1f;
        },
        10);
    EXPECT_TRUE(sawLink);
    EXPECT_LT(taken, 10);
    EXPECT_FALSE(agent.isOnOffMeshLink());
}

TEST_F(LinkAgentTest, DisablingTheAgentOnALinkLetsItGoAndItRejoinsWhereItsNodeLands) {
    NavMeshAgent& agent = Agent({-7, 0, 1});
    agent.autoTraverseOffMeshLink = false;
    agent.SetDestination(kGoal);
    RunUntil([&] { return agent.isOnOffMeshLink(); }, 6);
    ASSERT_TRUE(agent.isOnOffMeshLink());
    // What a jump does: the agent off, the node carried over, the agent on again.
    agent.SetEnabled(false);
    EXPECT_FALSE(agent.isOnOffMeshLink());
    // Half a metre past the link's end, at x = 2, to tell rejoining at the node from being put
    // back on the link.
    agent.node().SetPosition(kEnd + glm::vec3(0.5f, 0, 0));
    agent.SetEnabled(true);
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_LT(FlatDistance(agent.nextPosition(), kEnd + glm::vec3(0.5f, 0, 0)), 0.01f);
    // Needed again, since leaving the crowd dropped the path.
    agent.SetDestination(kGoal);
    RunUntil([&] { return FlatDistance(agent.node().position(), kGoal) < 0.1f; }, 6);
    EXPECT_LT(FlatDistance(agent.node().position(), kGoal), 0.1f);
}

TEST_F(LinkAgentTest, AnAgentTakenOffTheMeshWhileCrossingLeavesNoCrossingBehind) {
    NavMeshAgent& jumper = Agent({-7, 0, 1});
    // Automatic traversal is left on here, so the crowd itself is carrying the agent when it is
    // taken out.
    jumper.SetDestination(kGoal);
    RunUntil([&] { return jumper.isOnOffMeshLink(); }, 6);
    ASSERT_TRUE(jumper.isOnOffMeshLink());
    jumper.SetEnabled(false);
    const glm::vec3 left = jumper.node().position();
    NavMeshAgent& newcomer = Agent({-6, 0, -2}, "Newcomer");  // would take the freed crowd slot
    const glm::vec3 joined = newcomer.node().position();
    RunFor(1);
    // Newcomer was given no destination. A crossing left behind in the slot would drag it from
    // (-6, 0, -2) to the link.
    EXPECT_LT(glm::distance(newcomer.node().position(), joined), 0.01f);
    EXPECT_FALSE(newcomer.isOnOffMeshLink());
    jumper.SetEnabled(true);
    RunFor(1);
    // Rejoining may shift the node a little to bring it onto the mesh, but the interrupted
    // crossing must not carry on to the far floor.
    EXPECT_LT(FlatDistance(jumper.node().position(), left), 0.3f);
    EXPECT_FALSE(jumper.isOnOffMeshLink());
}

}  // namespace
