/*
 * Tests the idle state, which keeps the agent in place with a target object ahead of it and can
 * turn it toward a player. The destination is the agent's own position, unless turning is on and a
 * player is found; then it is the nearest player's position.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "agent/agent_arena.h"

namespace agent_test {
namespace {

using Mindrel::IdleState;

class IdleStateTest : public AgentArena {
protected:
    // Searches anew on each call, so null means that the object is gone.
    engine::SceneObject* RotationTarget() const { return scene->Find("RotationTarget"); }
};

TEST_F(IdleStateTest, KeepsARotationTargetAheadOfTheAgentWhileCurrent) {
    MakeEnemy({2, 0, 3}, false);
    auto& idle = AddState<IdleState>("Idle");
    Enter(idle);
    engine::SceneObject* target = RotationTarget();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->node().parent(), &enemy->node());
    // The agent faces +Z from (2, 0, 3), so one unit ahead is (2, 0, 4).
    EXPECT_EQ(target->node().position(), glm::vec3(2, 0, 4));

    brain->ChangeActiveState(wait);
    Frames(1);
    EXPECT_EQ(RotationTarget(), nullptr);
}

TEST_F(IdleStateTest, WithoutTurningTheAgentKeepsItsDestinationAtItsOwnPosition) {
    // A player is present, so the destination stays put because turning is off, not for want of a
    // target.
    AddPlayer({0, 0, 8});
    MakeEnemy({2, 0, 3}, false);
    auto& idle = AddState<IdleState>("Idle");
    Enter(idle);
    for (const glm::vec3 spot : {glm::vec3(1, 0, 1), glm::vec3(-3, 0, 2)}) {
        enemy->node().SetPosition(spot);
        Frames(1);
        EXPECT_EQ(brain->currentDestination(), spot);
    }
    EXPECT_FALSE(idle.RotatesTowardTarget());
}

TEST_F(IdleStateTest, TurnsToFaceTheNearestPlayerWithoutWalking) {
    AddFloor({0, 0, 0}, {20, 1, 20});
    Bake();
    // Above the floor, so that the sight line does not end on its surface.
    AddPlayer({-6, 1, 0});
    AddPlayer({0, 1, -3});  // the nearer one
    MakeEnemy({0, 0, 0}, true);
    auto& idle = AddState<IdleState>("Idle");
    idle.rotatesTowardTarget = true;
    Enter(idle);
    Frames(30);
    EXPECT_NEAR(std::hypot(enemyPosition().x, enemyPosition().z), 0, 0.05f);  // it has not walked
    // Facing the nearer player takes a half turn to -Z; the farther one would give -X.
    EXPECT_NEAR(enemy->node().forward().z, -1, 1e-3);
    EXPECT_EQ(brain->currentDestination(), glm::vec3(0, 1, -3));
    EXPECT_FLOAT_EQ(agent->speed, 0);
}

TEST_F(IdleStateTest, WithoutPlayersItTurnsTowardItsRotationTarget) {
    MakeEnemy({0, 0, 0}, false);
    auto& idle = AddState<IdleState>("Idle");
    idle.rotatesTowardTarget = true;
    Enter(idle);
    Frames(5);
    // The rotation target lies straight ahead, so turning toward it keeps the agent facing +Z.
    EXPECT_NEAR(enemy->node().forward().z, 1, 1e-3);
    EXPECT_EQ(brain->currentDestination(), glm::vec3(0, 0, 0));
}

}  // namespace
}  // namespace agent_test
