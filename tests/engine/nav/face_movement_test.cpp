// A child that faces where its parent's navigation agent walks: turning at most at its speed, keeping its
// heading while the agent stands, and one error line without an agent.
#include <gtest/gtest.h>

#include "engine/nav/face_movement.h"
#include "engine/nav/nav_fixture.h"

namespace {

using engine::FaceMovement;
using engine::NavMeshAgent;
using nav_testing::kFrame;
using nav_testing::NavTest;

class FaceMovementTest : public NavTest {
protected:
    FaceMovementTest() {
        Floor({0, 0, 0}, {20, 20});
        Bake();
    }
    // An agent that never turns its own node, with an eye child that faces its walk.
    FaceMovement& Walker(float turnSpeed) {
        NavMeshAgent& agent = Agent({0, 0, 0});
        agent.angularSpeed = 0;
        engine::SceneObject& eye = scene->Create("Eye");
        eye.node().SetParent(&agent.node());
        FaceMovement& face = eye.AddComponent<FaceMovement>();
        face.turnSpeed = turnSpeed;
        agent_ = &agent;
        return face;
    }
    NavMeshAgent* agent_ = nullptr;
};

TEST_F(FaceMovementTest, TurnsTowardTheWalkAtMostAtItsSpeedWhileTheBodyStaysPut) {
    FaceMovement& face = Walker(90);
    const glm::quat body = agent_->node().rotation();
    agent_->SetDestination({8, 0, 0});  // to the right: a quarter turn from facing +z
    float turned = 0;
    for (int i = 0; i < 90; ++i) {
        const glm::vec3 before = face.node().forward();
        world.Step(kFrame);
        const float step = engine::AngleDegrees(before, face.node().forward());
        EXPECT_LE(step, 90 * kFrame + 0.01f) << "frame " << i;
        turned += step;
    }
    EXPECT_NEAR(turned, 90, 2);
    EXPECT_GT(face.node().forward().x, 0.99f);
    EXPECT_EQ(agent_->node().rotation(), body);
}

TEST_F(FaceMovementTest, KeepsItsHeadingWhileStandingOrWithNoSpeed) {
    for (const bool walking : {false, true}) {
        SCOPED_TRACE(walking);
        FaceMovement& face = Walker(walking ? 0.0f : 360.0f);
        if (walking) {
            agent_->SetDestination({-8, 0, 0});
        }
        const glm::quat facing = face.node().rotation();
        RunFor(1);
        EXPECT_EQ(face.node().rotation(), facing);
        scene->Destroy(agent_->object());
        world.Step(kFrame);
    }
}

TEST_F(FaceMovementTest, WithoutAnAgentAboveItLogsOneErrorAndStaysStill) {
    engine::SceneObject& eye = scene->Create("Lonely Eye");
    eye.AddComponent<FaceMovement>();
    const glm::quat facing = eye.node().rotation();
    RunFor(0.5f);
    EXPECT_EQ(eye.node().rotation(), facing);
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error), 1u);
}

}  // namespace
