#include "game/objectives/padlock_fall.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "game/objectives/morv_door_unlocker.h"
#include "support/test_world.h"

namespace {

using game::MorvDoorUnlocker;
using game::PadlockFall;

constexpr float kFrame = 1.0f / 60;

// A lock set of two locks, and the padlock of the second hanging 1.2 m up on a wall that faces -Z.
class PadlockFallTest : public testing_support::WorldTest {
protected:
    PadlockFallTest() {
        world.SetDataFolder(data.path());
        const std::string text = R"({"objects": [
            {"id": "locks", "name": "Locks", "components": [{"type": "game.MorvDoorUnlocker",
                                                              "IsUnLocked": [false, false]}]},
            {"id": "padlock", "name": "Padlock", "position": [3, 1.2, 5], "rotation": [0, 180, 0],
             "components": [{"type": "game.PadlockFall", "Unlocker": "locks:game.MorvDoorUnlocker",
                             "lockIndex": 1}]}
        ]})";
        EXPECT_TRUE(world.LoadScene(data.Write("scenes/level.json", text)).ok());
        locks = world.scene().Find("Locks")->GetComponent<MorvDoorUnlocker>();
        padlock = world.scene().Find("Padlock")->GetComponent<PadlockFall>();
        world.Step(kFrame);
    }

    glm::vec3 Position() const { return padlock->node().position(); }

    testing_support::TempFolder data;
    MorvDoorUnlocker* locks = nullptr;
    PadlockFall* padlock = nullptr;
};

TEST_F(PadlockFallTest, HangsWhileItsLockIsShutWhateverTheOthersDo) {
    locks->UnlockLock(0);
    world.RunFor(2, kFrame);
    EXPECT_FALSE(padlock->falling());
    EXPECT_FLOAT_EQ(Position().y, 1.2f);
}

// Opened, it drops as a body falls (about half a second from 1.2 m), turning over, and then lies still
// where it landed, below the hasp.
TEST_F(PadlockFallTest, DropsToTheFloorOnceItsLockOpens) {
    locks->UnlockLock(1);
    world.RunFor(0.2f, kFrame);
    EXPECT_TRUE(padlock->falling());
    EXPECT_LT(Position().y, 1.2f);
    EXPECT_GT(Position().y, padlock->floorHeight);
    world.RunFor(0.5f, kFrame);
    EXPECT_TRUE(padlock->landed());
    EXPECT_FLOAT_EQ(Position().y, padlock->floorHeight);
    EXPECT_FLOAT_EQ(Position().x, 3);
    EXPECT_FLOAT_EQ(Position().z, 5);
    const glm::vec3 up = padlock->node().rotation() * glm::vec3(0, 1, 0);
    EXPECT_LT(up.y, 0.3f);  // lying on its side
    const glm::quat landed = padlock->node().rotation();
    world.RunFor(1, kFrame);
    EXPECT_FLOAT_EQ(glm::dot(landed, padlock->node().rotation()), 1);
}

TEST_F(PadlockFallTest, AnIndexOutsideTheSetNeverFalls) {
    padlock->lockIndex = 5;
    locks->UnlockLock(0);
    locks->UnlockLock(1);
    world.RunFor(1, kFrame);
    EXPECT_FALSE(padlock->falling());
}

}  // namespace
