/*
 * Checks how the view is split between two nodes, yaw on the player's body and pitch on the
 * camera, both for mouse input and for teleports that face a point. Mouse pixels become degrees at
 * 0.1 each, are scaled by the sensitivity and are added to the current angles.
 */
#include "kit/look_controller.h"

#include <gtest/gtest.h>

#include "kit/player_fixture.h"

namespace {

using kit_testing::PlayerTest;

void ExpectSameDirection(glm::vec3 actual, glm::vec3 expected) {
    // A tolerance of 1e-5 on the cosine lets the directions differ by about a quarter of a degree.
    EXPECT_NEAR(glm::dot(glm::normalize(actual), glm::normalize(expected)), 1, 1e-5f)
        << actual.x << " " << actual.y << " " << actual.z;
}

TEST_F(PlayerTest, MorvTeleportFacesThePointAndMovesNothing) {
    Frames(1);
    player->node().SetPosition({1, 0, 1});
    const glm::vec3 focal{4, 4.6f, 5};  // 3 right, 4 ahead and 3 up from the camera
    controller->MorvTeleport(focal);
    EXPECT_EQ(player->node().position(), glm::vec3(1, 0, 1));
    ExpectSameDirection(player->node().forward(), {3, 0, 4});
    EXPECT_NEAR(player->node().up().y, 1, 1e-6f);  // a pure turn: no pitch or roll on the body
    ExpectSameDirection(camera->forward(), focal - camera->position());
    EXPECT_NEAR(look->pitch(), 30.9638f, 1e-3f);  // atan(3 / 5)
}

TEST_F(PlayerTest, LookInputGoesOnFromTheTeleportedView) {
    Frames(1);
    controller->MorvTeleport({10, 1.6f, 0});  // due right
    touch::AddLook(world, {50, 0});           // 5 degrees before sensitivity, 10 after
    Frames(1);
    // Facing right is yaw 90, and the 10 degrees of input add to it instead of starting again from
    // zero.
    EXPECT_NEAR(look->yaw(), 100, 1e-3f);
    EXPECT_NEAR(look->pitch(), 0, 1e-3f);
}

TEST_F(PlayerTest, PitchIsClampedAndYawTurnsTheBody) {
    Frames(1);
    // 2000 pixels are 200 degrees before sensitivity, far past the limit, so the pitch stops at
    // maxPitch exactly.
    touch::AddLook(world, {0, 2000});
    Frames(1);
    EXPECT_EQ(look->pitch(), look->maxPitch);
    EXPECT_GT(camera->forward().y, 0.98f);
    touch::AddLook(world, {450, 0});  // 45 degrees before sensitivity: a quarter turn right
    Frames(1);
    ExpectSameDirection(player->node().forward(), {1, 0, 0});
}

TEST_F(PlayerTest, TheSensitivityScalesTheTurn) {
    input->lookSensitivity = {1, 0.5f};
    Frames(1);
    touch::AddLook(world, {100, 100});
    Frames(1);
    // 100 pixels are 10 degrees: times 1 for yaw, times 0.5 for pitch.
    EXPECT_NEAR(look->yaw(), 10, 1e-4f);
    EXPECT_NEAR(look->pitch(), 5, 1e-4f);
}

}  // namespace
