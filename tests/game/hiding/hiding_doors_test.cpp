#include "game/hiding/hiding_doors.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "game/player_fixture.h"

namespace {

using game::HidingDoors;

// A wardrobe's inside: a trigger volume away from the player with the doors' component, and two leaves
// hinged either side of its front.
class HidingDoorsTest : public game_testing::GamePlayerTest {
protected:
    HidingDoorsTest() {
        engine::SceneObject& inside = scene->Create("Inside");
        inside.node().SetPosition(kInside);
        auto& box = inside.AddComponent<engine::BoxCollider>();
        box.isTrigger = true;
        box.size = {1.4f, 2, 1.4f};
        box.center = {0, 1, 0};
        left = &scene->Create("Left Door").node();
        right = &scene->Create("Right Door").node();
        doors = &inside.AddComponent<HidingDoors>();
        doors->LeftDoor = left;
        doors->RightDoor = right;
        Frames(2);
    }

    // How far the leaf has turned toward the room (+Z), in degrees, from pointing along +X.
    static float Yaw(const engine::Node& door) {
        const glm::vec3 across = door.localRotation() * glm::vec3(1, 0, 0);
        return glm::degrees(std::atan2(across.z, across.x));
    }
    void PutPlayer(glm::vec3 feet) {
        body().SetPosition(feet);
        Frames(1);
    }

    static constexpr glm::vec3 kInside{20, 0, 0};
    engine::Node* left = nullptr;
    engine::Node* right = nullptr;
    HidingDoors* doors = nullptr;
};

TEST_F(HidingDoorsTest, ShutUntilThePlayerGoesIn) {
    Frames(30);
    EXPECT_EQ(doors->opening(), 0);
    EXPECT_NEAR(Yaw(*left), 0, 1e-3);
}

// Going in and coming out each swing the leaves open toward the room (left one way, right the other),
// hold them there and shut them again.
TEST_F(HidingDoorsTest, SwingOpenAndShutAsThePlayerGoesInAndComesOut) {
    for (const glm::vec3 feet : {kInside, glm::vec3(0, 0, 0)}) {
        PutPlayer(feet);
        world.RunFor(doors->swingSeconds + 0.05f, 1.0f / 60);
        EXPECT_EQ(doors->opening(), 1);
        EXPECT_NEAR(Yaw(*left), 100, 0.5f);
        EXPECT_NEAR(Yaw(*right), -100, 0.5f);
        world.RunFor(doors->openSeconds + doors->swingSeconds + 0.1f, 1.0f / 60);
        EXPECT_EQ(doors->opening(), 0);
        EXPECT_NEAR(Yaw(*left), 0, 0.5f);
    }
}

TEST_F(HidingDoorsTest, OtherBodiesLeaveThemShut) {
    engine::SceneObject& enemy = scene->Create("Enemy");
    enemy.AddComponent<engine::CapsuleCollider>();
    enemy.node().SetPosition(kInside);
    Frames(10);
    EXPECT_EQ(doors->opening(), 0);
}

// Without its leaves (a scene that names none) the component still runs, turning nothing.
TEST_F(HidingDoorsTest, MissingLeavesTurnNothing) {
    doors->LeftDoor = {};
    doors->RightDoor = {};
    PutPlayer(kInside);
    world.RunFor(0.5f, 1.0f / 60);
    EXPECT_EQ(doors->opening(), 1);
}

}  // namespace
