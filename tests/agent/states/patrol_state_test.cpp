/*
 * Drives a patrol through an arena stepped one frame at a time and checks which point it heads
 * for, using the names of the scene nodes. Each test builds a group of points, puts an enemy with
 * a patrol state in the scene, sets the fields, enters the state and then runs frames. Where the
 * enemy has no navigation agent, the test stands it on a point or moves it there by hand. Where it
 * has one, a floor is baked first and the enemy really walks. The parameterised fixtures cover the
 * patrol modes and the ways to resume, and the tests at the end cover missing, refused and
 * destroyed points.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "agent/agent_arena.h"

namespace agent_test {
namespace {

using Mindrel::ContinuePatrolMode;
using Mindrel::PatrolMode;
using Mindrel::PatrolState;
using Names = std::vector<std::string>;

// Shared set-up for the patrol tests. The helpers are meant to be called in order: points first,
// then the patroller that refers to them, then the settings, and Enter last, since the starting
// point is picked on entry.
class PatrolStateTest : public AgentArena {
protected:
    // A group of points; children are created in the order given, so sorting by name is what orders them.
    engine::Node& AddGroup(const std::vector<std::pair<std::string, glm::vec3>>& points) {
        // The group's name is part of the expected text in the test of a group without active
        // points, so renaming it here breaks that test.
        engine::SceneObject& group = scene->Create("Points");
        for (const auto& [name, position] : points) {
            scene->Create(name, &group.node()).node().SetPosition(position);
        }
        return group.node();
    }
    // The group may be null, which leaves the patrol without points. The state name "Patrol"
    // appears in the expected warnings.
    PatrolState& MakePatroller(glm::vec3 start, bool withNavigationAgent, engine::Node* group) {
        MakeEnemy(start, withNavigationAgent);
        PatrolState& patrol = AddState<PatrolState>("Patrol");
        patrol.patrolPointsGroup = group;
        return patrol;
    }
    std::string Target(const PatrolState& patrol) const {
        const engine::Node* target = patrol.GetCurrentPatrolTarget();
        // No target becomes an empty string, so tests can compare it like a name. A once patrol
        // shows it between two rounds.
        return target ? target->name() : "";
    }
    // The points walked to, in order, until `count` are recorded or the brain leaves the patrol.
    Names Walk(PatrolState& patrol, size_t count) {
        // The point already headed for counts as the first visit. A count of 1 therefore runs no
        // frame, and a count of 2 runs until the target changes once.
        Names visits{Target(patrol)};
        // The cap of 3600 frames ends the loop when a patrol gets stuck, so the test fails on a
        // short list instead of hanging.
        for (int frame = 0; frame < 60 * 60 && visits.size() < count; ++frame) {
            Frames(1);
            // Leaving the patrol is checked before the target is read, so nothing is recorded
            // after the state has ended.
            if (brain->currentState() != &patrol) {
                break;
            }
            // Only a change of target is recorded. Frames spent walking to the same point, or
            // without a target, add nothing.
            if (const std::string target = Target(patrol); target != visits.back() && !target.empty()) {
                visits.push_back(target);
            }
        }
        return visits;
    }
};

TEST_F(PatrolStateTest, SortsItsPointsByNameAsText) {
    // Compared as text, "P10" comes before "P2" because '1' sorts before '2'. A numeric sort would
    // give P0, P1, P2, P10 and fail.
    engine::Node& group = AddGroup({{"P2", {0, 0, 6}}, {"P10", {5, 0, 0}}, {"P1", {-5, 0, 0}}});
    // "Hidden" sorts before every "P" name, so it would be the first target if it were counted.
    scene->Create("Hidden", &group).SetActive(false);  // inactive points are left out
    scene->Create("P0", &scene->Find("P2")->node()).node().SetPosition({0, 0, 8});  // deeper points count too
    PatrolState& patrol = MakePatroller({0, 0, 0}, false, &group);
    patrol.continuePatrolMode = ContinuePatrolMode::Reset;
    Enter(patrol);
    Names order;
    // Each pass notes the target, places the enemy on it and runs one frame, which moves the
    // patrol on. Four passes go through all four points once.
    for (int i = 0; i < 4; ++i) {
        order.push_back(Target(patrol));
        enemy->node().SetPosition(patrol.GetCurrentPatrolTarget()->position());  // reached next frame
        Frames(1);
    }
    EXPECT_EQ(order, (Names{"P0", "P1", "P10", "P2"}));
}

struct OrderCase {
    const char* label;
    PatrolMode mode;
    Names expected;
};

// Runs each patrol mode over the same three points, which sort to P1, P10, P2.
class PatrolOrder : public PatrolStateTest, public ::testing::WithParamInterface<OrderCase> {
protected:
    // A patroller in the case's mode, entered, over three points whose names do not sort as they stand; it
    // ends in the state "Ended".
    PatrolState& EnterPatrol() {
        AddFloor({0, 0, 0}, {24, 1, 24});
        Bake();
        engine::Node& group = AddGroup({{"P2", {0, 0, 6}}, {"P10", {5, 0, 0}}, {"P1", {-5, 0, 0}}});
        PatrolState& patrol = MakePatroller({-5, 0, -3}, true, &group);
        patrol.continuePatrolMode = ContinuePatrolMode::Reset;
        patrol.patrolMode = GetParam().mode;
        patrol.movementSpeed = 6;
        // Gives a once patrol somewhere to go. Without this state it starts over, as a later test
        // shows, and its walk would not end after three points.
        patrol.patrolEndedState = AddState("Ended");
        Enter(patrol);
        return patrol;
    }
};

TEST_P(PatrolOrder, WalksThePointsOverTheMeshInItsMode) {
    PatrolState& patrol = EnterPatrol();

    const bool once = GetParam().mode == PatrolMode::Once;
    // A once patrol is asked for ten points though it has three, so the walk can only end because
    // the brain leaves the state. The other modes never leave, so they stop at the expected
    // length.
    const Names visits =
        Walk(patrol, once ? 10 : GetParam().expected.size());  // a once patrol stops by itself
    EXPECT_EQ(visits, GetParam().expected);
    // Checks both directions: the once patrol must have ended, and the other modes must still be
    // patrolling.
    EXPECT_EQ(brain->currentState() == patrol.patrolEndedState.get(), once);
}

// Before it reaches a point, the patrol tells which one it walks to after it: the one it then walks to.
TEST_P(PatrolOrder, TellsThePointItWalksToAfterTheCurrentOne) {
    PatrolState& patrol = EnterPatrol();

    Names told;
    for (const std::string& point : GetParam().expected) {
        ASSERT_EQ(Target(patrol), point);
        const engine::Node* following = patrol.GetFollowingPatrolTarget();
        told.push_back(following ? following->name() : "");
        // Walks until the target changes, so the next pass starts at the next point. On the last
        // point of a once patrol it runs until the brain leaves the state.
        Walk(patrol, 2);
    }
    // Shifts the expected walk by one, so each told name lines up with the point walked to next.
    // For Once, both lists are P10, P2 and an empty name. In the other modes the last entry is
    // compared with itself, since the walk it announces is beyond the expected list.
    Names walkedNext(GetParam().expected.begin() + 1, GetParam().expected.end());
    walkedNext.push_back(GetParam().mode == PatrolMode::Once ? "" : told.back());  // the last is not walked
    EXPECT_EQ(told, walkedNext);
}

// The expected lists are long enough to show the turn: Loop goes from P2 back to P1, and PingPong
// turns at both ends without visiting the end point twice in a row.
INSTANTIATE_TEST_SUITE_P(
    Modes, PatrolOrder,
    ::testing::Values(OrderCase{"Loop", PatrolMode::Loop, {"P1", "P10", "P2", "P1", "P10", "P2", "P1"}},
                      OrderCase{
                          "PingPong", PatrolMode::PingPong, {"P1", "P10", "P2", "P10", "P1", "P10", "P2"}},
                      OrderCase{"Once", PatrolMode::Once, {"P1", "P10", "P2"}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(PatrolStateTest, ARandomPatrolNeverDrawsThePointJustReached) {
    engine::Node& group = AddGroup({{"A", {-5, 0, 0}}, {"B", {5, 0, 0}}, {"C", {0, 0, 6}}});
    PatrolState& patrol = MakePatroller({-5, 0, 0}, false, &group);  // standing on A
    patrol.patrolMode = PatrolMode::Random;
    patrol.continuePatrolMode = ContinuePatrolMode::Reset;
    Enter(patrol);
    // Queued after entry, so the draws are there for the frame that reaches A. Scaled by three
    // points, 0.1 gives 0.3 and 0.2 gives 0.6, both index 0, while 0.9 gives 2.7, index 2. The two
    // draws of A must be thrown away within that one frame.
    world.random().Queue({0.1f, 0.2f, 0.9f});  // A, A again, then C
    Frames(1);
    EXPECT_EQ(Target(patrol), "C");
}

// With the point just reached ruled out, only the other one is left, so the order is fixed
// although no draws are queued.
TEST_F(PatrolStateTest, ARandomPatrolOverTwoPointsAlternates) {
    AddFloor({0, 0, 0}, {24, 1, 24});
    Bake();
    engine::Node& group = AddGroup({{"X", {-4, 0, -4}}, {"Y", {4, 0, -4}}});
    PatrolState& patrol = MakePatroller({0, 0, -6}, true, &group);
    patrol.patrolMode = PatrolMode::Random;
    patrol.continuePatrolMode = ContinuePatrolMode::Reset;
    patrol.movementSpeed = 8;
    Enter(patrol);
    EXPECT_EQ(Walk(patrol, 6), (Names{"X", "Y", "X", "Y", "X", "Y"}));
}

// Random matters most here: with one point there is no other to draw, so drawing until a different
// point comes up would never end.
TEST_F(PatrolStateTest, ASinglePointIsKeptInEveryMode) {
    engine::Node& group = AddGroup({{"Only", {0, 0, 0}}});
    for (const PatrolMode mode : {PatrolMode::Loop, PatrolMode::PingPong, PatrolMode::Random}) {
        PatrolState& patrol = MakePatroller({0, 0, 0}, false, &group);  // standing on it: reached every frame
        patrol.patrolMode = mode;
        Enter(patrol);
        for (int frame = 0; frame < 5; ++frame) {
            Frames(1);
            EXPECT_EQ(Target(patrol), "Only") << static_cast<int>(mode) << " frame " << frame;
        }
    }
}

struct ResumeCase {
    const char* label;
    ContinuePatrolMode mode;
    int standNear;  // index of the point the agent stands next to on re-entry
    const char* expected;
};

class PatrolResume : public PatrolStateTest, public ::testing::WithParamInterface<ResumeCase> {};

// The first visit leaves the patrol heading for P2. It is then left for the wait state, given the
// mode under test and entered again from a chosen spot, so the target shows how that mode picks.
TEST_P(PatrolResume, PicksWhereToResumeOnEntry) {
    engine::Node& group =
        AddGroup({{"P0", {0, 0, 0}}, {"P1", {10, 0, 0}}, {"P2", {10, 0, 10}}, {"P3", {0, 0, 10}}});
    PatrolState& patrol = MakePatroller({5, 0, 5}, false, &group);
    patrol.continuePatrolMode = ContinuePatrolMode::Reset;
    Enter(patrol);
    for (const char* point : {"P0", "P1"}) {  // reach P0, then P1: the walk now heads for P2
        enemy->node().SetPosition(scene->Find(point)->node().position());
        Frames(1);
    }
    ASSERT_EQ(Target(patrol), "P2");
    brain->ChangeActiveState(wait);

    // Set only after the first visit, so every case has the same past: started at P0 and now on
    // the way to P2.
    patrol.continuePatrolMode = GetParam().mode;
    // Entry i lies one unit inwards on both axes from point i, about 1.41 away, so which point is
    // nearest is never in doubt.
    const std::vector<glm::vec3> near{{1, 0, 1}, {9, 0, 1}, {9, 0, 9}, {1, 0, 9}};
    enemy->node().SetPosition(near[GetParam().standNear]);
    // Scaled by four points, 0.3 gives 1.2, which is index 1.
    world.random().Queue({0.3f});  // the Random mode's draw: index 1
    brain->ChangeActiveState(&patrol);
    EXPECT_EQ(Target(patrol), GetParam().expected);
}

// The standing places are chosen to tell the modes apart: Reset ignores that P2 is near, and
// ContinuePrevious ignores that P0 is. NearestNextNode takes the point after the nearest one, so
// from P3 it wraps to P0.
INSTANTIATE_TEST_SUITE_P(
    Modes, PatrolResume,
    ::testing::Values(ResumeCase{"Reset", ContinuePatrolMode::Reset, 2, "P0"},
                      ResumeCase{"ContinuePrevious", ContinuePatrolMode::ContinuePrevious, 0, "P2"},
                      ResumeCase{"NearestNode", ContinuePatrolMode::NearestNode, 3, "P3"},
                      ResumeCase{"NearestNextNodeMidList", ContinuePatrolMode::NearestNextNode, 2, "P3"},
                      ResumeCase{"NearestNextNodeWraps", ContinuePatrolMode::NearestNextNode, 3, "P0"},
                      ResumeCase{"Random", ContinuePatrolMode::Random, 0, "P1"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(PatrolStateTest, AccurateCorneringWaitsUntilTheAgentFacesAwayFromThePoint) {
    engine::Node& group = AddGroup({{"A", {0, 0, 0}}, {"B", {0, 0, 10}}});
    PatrolState& patrol =
        MakePatroller({0, 0, -0.3f}, false, &group);  // inside the threshold of A, facing it
    patrol.continuePatrolMode = ContinuePatrolMode::Reset;
    patrol.useAccurateCornering = true;
    Enter(patrol);
    Frames(5);  // without a navigation agent nothing moves it: no progress, still facing the point
    EXPECT_EQ(Target(patrol), "A");

    enemy->node().SetEulerAngles({0, 180, 0});  // now facing away: the look-ahead is farther from A
    Frames(1);
    EXPECT_EQ(Target(patrol), "B");

    patrol.useAccurateCornering = false;  // plain threshold: reached as soon as inside
    enemy->node().SetEulerAngles({0, 0, 0});
    // Lies 0.3 short of B and faces it, just as the enemy stood before A. This time the point
    // counts as reached, so the switched-off flag makes the difference.
    enemy->node().SetPosition({0, 0, 9.7f});
    Frames(1);
    EXPECT_EQ(Target(patrol), "A");
}

TEST_F(PatrolStateTest, MovesAtItsSpeedTimesTheDifficulty) {
    AddFloor({0, 0, 0}, {24, 1, 24});
    Bake();
    engine::Node& group = AddGroup({{"A", {-5, 0, 0}}, {"B", {5, 0, 0}}});
    PatrolState& patrol = MakePatroller({0, 0, 0}, true, &group);
    patrol.movementSpeed = 2;
    // Difficulty is a static member shared by all states, not a setting of this patrol. The
    // expected speed is 2 * 1.5 = 3.
    Mindrel::BaseState::difficulty = 1.5f;
    Enter(patrol);
    Frames(2);
    EXPECT_FLOAT_EQ(agent->speed, 3);
}

TEST_F(PatrolStateTest, WithoutPointsItWarnsAndPatrolsOnTheSpot) {
    PatrolState& patrol = MakePatroller({2, 0, 2}, false, nullptr);
    Enter(patrol);
    EXPECT_TRUE(world.log().Contains(
        engine::LogLevel::Warning,
        "The variable 'patrolPointsGroup' is unassigned for the 'Patrol' state on Enemy"));
    Frames(3);
    // The enemy's own node stands in as the target, so the target is not null and the destination
    // stays where the enemy is.
    EXPECT_EQ(patrol.GetCurrentPatrolTarget(), &enemy->node());
    EXPECT_EQ(brain->currentDestination(), glm::vec3(2, 0, 2));
}

TEST_F(PatrolStateTest, AGroupWithoutActivePointsPatrolsOnTheSpotUntilItHasSome) {
    engine::Node& group = AddGroup({{"A", {-5, 0, 0}}, {"B", {5, 0, 0}}});
    // Only the group is switched off; A and B themselves are untouched. Points under an inactive
    // parent must count as inactive too.
    group.object().SetActive(false);
    PatrolState& patrol = MakePatroller({2, 0, 2}, false, &group);
    patrol.continuePatrolMode = ContinuePatrolMode::Reset;
    Enter(patrol);
    EXPECT_TRUE(world.log().Contains(
        engine::LogLevel::Warning,
        "The patrol point group 'Points' has no active points for the 'Patrol' state on Enemy"));
    Frames(2);
    EXPECT_EQ(patrol.GetCurrentPatrolTarget(), &enemy->node());

    group.object().SetActive(true);
    // The patrol is left and entered again so that entry finds the points now active. With Reset
    // it starts at A.
    brain->ChangeActiveState(wait);
    brain->ChangeActiveState(&patrol);
    EXPECT_EQ(Target(patrol), "A");
}

TEST_F(PatrolStateTest, SettingFewerThanTwoPointsIsRefused) {
    engine::Node& group = AddGroup({{"A", {-5, 0, 0}}, {"B", {5, 0, 0}}});
    PatrolState& patrol = MakePatroller({-5, 0, 0}, false, &group);
    patrol.continuePatrolMode = ContinuePatrolMode::Reset;
    Enter(patrol);
    // A list of one point is refused with an error and the old points stay in use, so the target
    // is still A.
    patrol.SetPatrolPoints(std::vector<engine::Ref<engine::Node>>{scene->Find("B")->node()});
    EXPECT_TRUE(
        world.log().Contains(engine::LogLevel::Error,
                             "In order to set patrol points, the array must contain at least two points"));
    EXPECT_EQ(Target(patrol), "A");

    // The new list takes effect at once, without a frame, and keeps the order given: B comes first
    // although A sorts before it.
    patrol.SetPatrolPoints(
        std::vector<engine::Ref<engine::Node>>{scene->Find("B")->node(), scene->Find("A")->node()});
    EXPECT_EQ(Target(patrol), "B");
}

TEST_F(PatrolStateTest, AOncePatrolWithoutAnEndStateStartsOver) {
    engine::Node& group = AddGroup({{"A", {0, 0, 0}}, {"B", {0, 0, 0}}});  // both reached where it stands
    PatrolState& patrol = MakePatroller({0, 0, 0}, false, &group);
    patrol.patrolMode = PatrolMode::Once;
    patrol.continuePatrolMode = ContinuePatrolMode::Reset;
    Enter(patrol);
    Names seen;
    // Both points lie where the enemy stands, so each frame moves the patrol one step: from A to
    // B, then past the end with no target, then back to A. The round therefore takes three frames,
    // not two.
    for (int i = 0; i < 6; ++i) {
        Frames(1);
        seen.push_back(Target(patrol));
    }
    EXPECT_EQ(brain->currentState(), &patrol);
    EXPECT_EQ(seen, (Names{"B", "", "A", "B", "", "A"}));
}

TEST_F(PatrolStateTest, APointDestroyedOnTheWayIsSkipped) {
    engine::Node& group = AddGroup({{"A", {-5, 0, 0}}, {"B", {5, 0, 0}}, {"C", {0, 0, 5}}});
    PatrolState& patrol = MakePatroller({0, 0, -5}, false, &group);
    patrol.continuePatrolMode = ContinuePatrolMode::Reset;
    Enter(patrol);
    // A is the current target when it is destroyed. The enemy cannot move and stands away from B,
    // so B becomes the target by skipping A and stays it.
    scene->Destroy(*scene->Find("A"));
    Frames(2);
    EXPECT_EQ(Target(patrol), "B");
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error), 0u);
}

}  // namespace
}  // namespace agent_test
