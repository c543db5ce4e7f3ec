/*
 * Runs an enemy through the flee modes and checks where each one sends it and when the flight ends
 * in the safe state. Tests about travel bake a floor and let a navigation agent walk until the
 * state changes; the others read the chosen destination or the current state after a few frames.
 * Modes that run from players end by distance from them, while modes that run to a target end on
 * reaching it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "agent/agent_arena.h"

namespace agent_test {
namespace {

using Mindrel::FleeMode;
using Mindrel::FleeState;

class FleeStateTest : public AgentArena {
protected:
    // The floor is baked before the enemy exists, so the mesh is there when its navigation agent
    // is created.
    void MakeFleer(glm::vec3 start, bool withNavigationAgent, FleeMode mode) {
        if (withNavigationAgent) {
            AddFloor({0, 0, 0}, {30, 1, 30});
            Bake();
        }
        MakeEnemy(start, withNavigationAgent);
        flee = &AddState<FleeState>("Flee");
        flee->fleeMode = mode;
        flee->movementSpeed = 4;
        safe = &AddState("Safe");
        flee->flightEndedState = safe;
    }
    // Frames until the flight ends (or 10 s have passed).
    void FleeUntilSafe() { RunWhileIn(*flee, 10); }
    engine::Node& AddRefuge(glm::vec3 position) {
        engine::SceneObject& refuge = scene->Create("Refuge");
        refuge.SetTag("Refuge");
        refuge.node().SetPosition(position);
        return refuge.node();
    }

    FleeState* flee = nullptr;
    PlainState* safe = nullptr;
};

TEST_F(FleeStateTest, RunsStraightAwayFromTheNearestPlayerUntilFartherThanTheStopDistance) {
    engine::SceneObject& player = AddPlayer({0, 0, -3});
    // About 12.7 away against 3 for the first player, so it must not affect the direction.
    AddPlayer({9, 0, 9});
    MakeFleer({0, 0, 0}, true, FleeMode::AwayFromNearestTaggedObject);
    Enter(*flee);
    const glm::vec3 away = glm::normalize(enemyPosition() - player.node().position());
    // The target lies 5 beyond the agent's current position, not 5 from the player: from the
    // origin it is about (0, 0, 5), which is 8 from the player.
    EXPECT_NEAR(glm::distance(flee->GetNextMovement(*brain), enemyPosition() + away * 5.0f), 0, 1e-4);
    EXPECT_NEAR(away.z, 1, 1e-3);  // straight away from the player (the mesh lifts the agent a little)

    FleeUntilSafe();
    ASSERT_EQ(brain->currentState(), safe);
    const float distance = glm::distance(enemyPosition(), player.node().position());
    EXPECT_GT(distance, 5);
    // The flight ends once the distance passes 5, so a small overshoot is allowed: 0.2 is 0.05 s
    // of running at speed 4.
    EXPECT_LT(distance, 5.2f);
    EXPECT_NEAR(enemyPosition().x, 0, 0.05f);
}

TEST_F(FleeStateTest, APlayerStandingOnTheAgentGivesNoDirectionToRunIn) {
    AddPlayer({2, 0, 2});
    MakeFleer({2, 0, 2}, false, FleeMode::AwayFromNearestTaggedObject);
    Enter(*flee);
    // The offset from the player is zero here, and normalizing it would give NaN; the agent's own
    // position is expected instead.
    const glm::vec3 target = flee->GetNextMovement(*brain);
    EXPECT_FALSE(std::isnan(target.x) || std::isnan(target.y) || std::isnan(target.z));
    EXPECT_EQ(target, glm::vec3(2, 0, 2));
}

TEST_F(FleeStateTest, WithNoPlayerToFleeFromTheFlightIsOver) {
    // Each pass makes another enemy and points flee and safe at its states.
    for (const FleeMode mode : {FleeMode::AwayFromNearestTaggedObject, FleeMode::Direction}) {
        MakeFleer({0, 0, 0}, false, mode);
        Enter(*flee);
        EXPECT_EQ(flee->GetNextMovement(*brain), enemyPosition());
        Frames(1);
        EXPECT_EQ(brain->currentState(), safe) << static_cast<int>(mode);
    }
}

TEST_F(FleeStateTest, RunsAlongItsDirectionScaledByTheStopDistance) {
    AddPlayer({0, 0, 0});
    MakeFleer({1, 0, 0}, true, FleeMode::Direction);
    flee->fleeDirection = {1, 0, 0.5f};
    flee->stopFleeDistance = 4;
    Enter(*flee);
    // The direction is scaled as given, not normalized: (1, 0, 0.5) times 4 is (4, 0, 2).
    EXPECT_EQ(flee->GetNextMovement(*brain), enemyPosition() + glm::vec3(4, 0, 2));
    FleeUntilSafe();
    ASSERT_EQ(brain->currentState(), safe);
    // The player stands at the origin, so the length of the position is the distance from it.
    EXPECT_GT(glm::length(enemyPosition()), 4);
}

TEST_F(FleeStateTest, RunsToTheRefugeNearestToItAndStopsThere) {
    AddRefuge({-8, 0, 0});
    // About 7.2 away against 8 for the other refuge, so this one is chosen.
    engine::Node& near = AddRefuge({6, 0, 4});
    MakeFleer({0, 0, 0}, true, FleeMode::NearestTaggedObject);
    flee->fleeTargetTag = "Refuge";
    Enter(*flee);
    FleeUntilSafe();
    ASSERT_EQ(brain->currentState(), safe);
    EXPECT_LT(glm::distance(enemyPosition(), near.position()), flee->distanceToTargetThreshold);
}

TEST_F(FleeStateTest, WithoutRefugesItStaysWhereItIs) {
    MakeFleer({3, 0, 0}, false, FleeMode::NearestTaggedObject);
    flee->fleeTargetTag = "Nowhere";
    Enter(*flee);
    Frames(3);
    // Having no refuge does not count as having arrived, so the state stays active, unlike the
    // modes that find no player.
    EXPECT_EQ(brain->currentState(), flee);
    EXPECT_EQ(brain->currentDestination(), glm::vec3(3, 0, 0));
}

TEST_F(FleeStateTest, FindsRefugesWhenSwitchedToThatModeWhileFleeing) {
    engine::Node& refuge = AddRefuge({0, 0, 6});
    MakeFleer({0, 0, 0}, false, FleeMode::Direction);
    flee->fleeTargetTag = "Refuge";
    // With no player in the scene, the direction mode would end the flight at once.
    AddPlayer({0, 0, -1});
    Enter(*flee);
    // Changed after entry, so the refuges have to be found without entering the state again.
    flee->fleeMode = FleeMode::NearestTaggedObject;
    Frames(1);
    EXPECT_EQ(brain->currentDestination(), refuge.position());
}

TEST_F(FleeStateTest, RunsToItsFixedTargetOrWarnsWithoutOne) {
    MakeFleer({0, 0, 0}, true, FleeMode::FixedTarget);
    Enter(*flee);
    Frames(2);
    // The warning repeats while the target is missing, unlike the change state's single error per
    // visit.
    EXPECT_EQ(world.log().Count(engine::LogLevel::Warning), 2u);
    EXPECT_TRUE(world.log().Contains(engine::LogLevel::Warning, "Flee To Target isn't set for FleeState"));
    EXPECT_EQ(brain->currentDestination(), enemyPosition());  // sent to where it stands

    engine::SceneObject& shelter = scene->Create("Shelter");
    shelter.node().SetPosition({-5, 0, 5});
    // Set during the flight, and picked up without a new entry.
    flee->fleeToTarget = shelter.node();
    FleeUntilSafe();
    ASSERT_EQ(brain->currentState(), safe);
    EXPECT_LT(glm::distance(enemyPosition(), shelter.node().position()), 1);
}

}  // namespace
}  // namespace agent_test
