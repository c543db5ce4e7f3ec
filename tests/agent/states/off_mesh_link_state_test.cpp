#include <gtest/gtest.h>

#include <cmath>

#include "agent/agent_arena.h"
#include "engine/nav/off_mesh_link.h"

namespace agent_test {
namespace {

using Mindrel::OffMeshLinkState;

// Two floors with a gap between x = -1 and x = 1, joined by a link from (-1.5, 0, 0) to (1.5, landingY, 0).
// The agent walks from the left floor toward the right one and jumps when it stands at the link.
class OffMeshLinkStateTest : public AgentArena {
protected:
    static constexpr float kDt = 1.0f / 240;

    void MakeArena(float landingY) {
        AddFloor({-5.5f, 0, 0}, {9, 1, 6});
        AddFloor({5.5f, landingY, 0}, {9, 1, 6});
        engine::SceneObject& linkObject = scene->Create("Link");
        auto& link = linkObject.AddComponent<engine::OffMeshLink>();
        engine::SceneObject& from = scene->Create("From", &linkObject.node());
        from.node().SetPosition({-1.5f, 0, 0});
        engine::SceneObject& to = scene->Create("To", &linkObject.node());
        to.node().SetPosition({1.5f, landingY, 0});
        link.startTransform = from.node();
        link.endTransform = to.node();
        Bake();

        MakeEnemy({-6, 0, 0}, true);
        agent->autoTraverseOffMeshLink = false;
        walk = &AddState<GoToState>("Walk");
        walk->destination = {6, landingY, 0};
        walk->movementSpeed = 4;
        jump = &AddState<OffMeshLinkState>("Jump");
        landed = &AddState("Landed");
        jump->transitionState = landed;
        auto& onLink = statesObject->AddComponent<Mindrel::IsOnOffMeshLinkTrigger>();
        onLink.transitionState = jump;
        walk->triggers.emplace_back(onLink);
        brain->initialState = walk;
    }

    // Frames until the brain enters the jump state; records the link and where the agent stood.
    void WalkToTheLink() {
        for (int frame = 0; frame < 4000 && brain->currentState() != jump; ++frame) {
            Frames(1, kDt);
        }
        ASSERT_EQ(brain->currentState(), jump);
        linkStart = agent->offMeshLinkStart();
        linkEnd = agent->offMeshLinkEnd();
        standing = enemyPosition();
    }

    struct Flight {
        float takeOff = -1;  // game time of the first frame off the ground
        float peakTime = 0;
        float peakY = -1e9f;
        float landing = -1;
        bool agentOffThroughout = true;
    };
    // Frames until the brain leaves the jump state.
    Flight Fly() {
        Flight flight;
        for (int frame = 0; frame < 2000 && brain->currentState() == jump; ++frame) {
            Frames(1, kDt);
            const float now = world.time().time();
            const float y = enemyPosition().y;
            if (flight.takeOff < 0 && std::abs(enemyPosition().x - standing.x) > 1e-4f) {
                flight.takeOff = now - kDt;  // the routine's first step left the agent where it stood
            }
            if (y > flight.peakY) {
                flight.peakY = y;
                flight.peakTime = now;
            }
            if (brain->currentState() == jump) {
                flight.agentOffThroughout = flight.agentOffThroughout && !agent->enabled();
            }
        }
        flight.landing = world.time().time();
        return flight;
    }
    glm::vec3 ExpectedLanding() const {
        glm::vec3 across = linkEnd - linkStart;
        across.y = 0;
        return linkEnd + glm::normalize(across) * glm::distance(standing, linkStart);
    }

    GoToState* walk = nullptr;
    OffMeshLinkState* jump = nullptr;
    PlainState* landed = nullptr;
    glm::vec3 linkStart{0}, linkEnd{0}, standing{0};
};

TEST_F(OffMeshLinkStateTest, JumpsBetweenEqualHeightsInTwoEqualHalvesOfAboutAThirdOfASecond) {
    MakeArena(0);
    WalkToTheLink();
    const Flight flight = Fly();
    const float half = std::sqrt(1 / 9.81f);  // ≈ 0.319 s
    ASSERT_EQ(brain->currentState(), landed);
    EXPECT_NEAR(flight.peakY, standing.y + 1, 1e-4);  // one unit above the higher end
    EXPECT_NEAR(flight.peakTime - flight.takeOff, half, 2 * kDt);
    EXPECT_NEAR(flight.landing - flight.peakTime, half, 2 * kDt);
    EXPECT_TRUE(flight.agentOffThroughout);
}

TEST_F(OffMeshLinkStateTest, LandsBeyondTheLinkEndAsFarAsItStoodBeforeItsStart) {
    MakeArena(0);
    WalkToTheLink();
    Fly();
    ASSERT_EQ(brain->currentState(), landed);
    const glm::vec3 landing = ExpectedLanding();
    EXPECT_NEAR(glm::distance(enemyPosition(), landing), 0, 0.02f);
    EXPECT_GT(enemyPosition().x, 1);

    // The navigation agent is on again and walks on from where it landed.
    EXPECT_TRUE(agent->enabled());
    EXPECT_TRUE(agent->isOnNavMesh());
    brain->ChangeActiveState(walk);
    world.RunFor(2, kDt);
    EXPECT_NEAR(enemyPosition().x, 6, 0.2f);
}

TEST_F(OffMeshLinkStateTest, AJumpDownFallsLongerThanItRisesAndEndsOnTheLandingPoint) {
    MakeArena(-1);
    WalkToTheLink();
    const Flight flight = Fly();
    ASSERT_EQ(brain->currentState(), landed);
    const float rise = std::sqrt(1 / 9.81f);
    const float fall = std::sqrt(2 / 9.81f);
    EXPECT_NEAR(flight.peakTime - flight.takeOff, rise, 2 * kDt);
    EXPECT_NEAR(flight.landing - flight.peakTime, fall, 2 * kDt);
    EXPECT_NEAR(glm::distance(enemyPosition(), ExpectedLanding()), 0, 0.02f);
}

TEST_F(OffMeshLinkStateTest, WaitsItsDelayBeforeTakingOffWithTheAgentAlreadyOff) {
    MakeArena(0);
    jump->jumpDelay = 0.25f;
    WalkToTheLink();
    const float entered = world.time().time();
    Frames(1, kDt);
    EXPECT_FALSE(agent->enabled());
    const Flight flight = Fly();
    EXPECT_NEAR(flight.takeOff - entered, 0.25f, 2 * kDt);
}

TEST_F(OffMeshLinkStateTest, ReturnsToThePreviousStateWhenAsked) {
    MakeArena(0);
    jump->returnToPreviousState = true;
    WalkToTheLink();
    Fly();
    EXPECT_EQ(brain->currentState(), walk);
}

TEST_F(OffMeshLinkStateTest, LeavesAtOnceWithoutANavigationAgentOrALink) {
    MakeEnemy({0, 0, 0}, false);
    auto& lone = AddState<OffMeshLinkState>("Jump");
    auto& after = AddState("After");
    lone.transitionState = after;
    Enter(lone);
    Frames(1);
    EXPECT_EQ(brain->currentState(), &after);

    AddFloor({0, 0, 0}, {10, 1, 10});
    Bake();
    MakeEnemy({0, 0, 0}, true, "Walker");  // on the mesh, not on a link: nothing to jump across
    auto& idleJump = AddState<OffMeshLinkState>("Jump");
    auto& then = AddState("Then");
    idleJump.transitionState = then;
    Enter(idleJump);
    Frames(1);
    EXPECT_EQ(brain->currentState(), &then);
    EXPECT_TRUE(agent->enabled());
}

TEST_F(OffMeshLinkStateTest, AVisitLeftBeforeItsFirstReasoningLeavesTheAgentOn) {
    MakeArena(0);
    WalkToTheLink();
    // The entry frame did not reason yet; leaving now must not switch the agent off.
    brain->ChangeActiveState(landed);
    EXPECT_TRUE(agent->enabled());
}

TEST(OffMeshLinkStateProfile, PeaksOneUnitAboveTheHigherEnd) {
    OffMeshLinkState state;
    EXPECT_FLOAT_EQ(state.gravity(), -9.81f);
    EXPECT_FLOAT_EQ(state.GetJumpHeight({0, 2, 0}, {5, 0, 0}), 1);
    EXPECT_FLOAT_EQ(state.GetFallDistance({0, 2, 0}, {5, 0, 0}), 3);
    EXPECT_FLOAT_EQ(state.GetPeakDistance({0, 0, 0}, {5, 3, 0}), 4);
    EXPECT_FLOAT_EQ(state.GetJumpHeight({0, 0, 0}, {5, 3, 0}), 4);
    EXPECT_NEAR(state.GetHeightDuration(1), 0.3193f, 1e-4);
    // Before any entry there is no agent whose distance to the link could be added.
    EXPECT_EQ(state.AddDistanceToEndPosition({0, 0, 0}, {3, 0, 0}), glm::vec3(0));
}

}  // namespace
}  // namespace agent_test
