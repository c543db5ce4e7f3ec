/*
 * Works doors and a drawer in front of a player, either by tapping the use key, which goes through
 * the interaction and its prompts, or by calling Open and Close directly. Movement takes time, so
 * the tests run frames at 60 per second and look at the leaf during the swing and after it. A door
 * that would swing through the player moves them out of the way inside a cut scene, while a drawer
 * pushes them back without one. The cut-scene hooks are static, so the test that adds to them also
 * clears them.
 */
#include <string>
#include <vector>

#include "engine/media/audio_source.h"
#include "interaction_fixture.h"
#include "kit/door.h"
#include "kit/drawer.h"

namespace kit_testing {
namespace {

class DoorTest : public InteractionTest {
protected:
    // A door ahead of the player: hinge at the left edge, the leaf along +X, opening towards the player.
    kit::Door& AddDoor(glm::vec3 hinge) {
        engine::SceneObject& object = scene->Create("Door");
        object.node().SetPosition(hinge);
        auto& collider = object.AddComponent<engine::BoxCollider>();
        // The leaf covers x 0 to 1 and y 0 to 2 from the hinge, so a hinge at x -0.5 centres it on
        // x 0.
        collider.center = {0.5f, 1, 0};
        collider.size = {1, 2, 0.05f};
        return object.AddComponent<kit::Door>();
    }
    // Gives the size of the turn without its direction: a swing of -90 also reads as 90. The
    // closed door has no rotation, so 0 means shut.
    static float TurnedDegrees(const kit::Door& door) {
        return glm::degrees(glm::angle(door.node().localRotation()));
    }
};

TEST_F(DoorTest, OpensAndClosesOverTime) {
    kit::Door& door = AddDoor({-0.5f, 0, 1.5f});
    Tap(Key('e'));
    // The door counts as open from the moment it starts to move, not when the swing is done.
    EXPECT_TRUE(door.isOpen());
    EXPECT_TRUE(door.isMoving());
    world.RunFor(0.4f, 1.0f / 60);
    // The wide bounds prove that the leaf is part way round without fixing its exact speed.
    EXPECT_GT(TurnedDegrees(door), 20);
    EXPECT_LT(TurnedDegrees(door), 70);
    world.RunFor(1, 1.0f / 60);
    EXPECT_NEAR(TurnedDegrees(door), 90, 0.01f);
    EXPECT_FALSE(door.isMoving());

    door.Close();
    world.RunFor(0.5f, 1.0f / 60);
    EXPECT_GT(TurnedDegrees(door), 20);
    world.RunFor(1, 1.0f / 60);
    EXPECT_NEAR(TurnedDegrees(door), 0, 0.01f);
}

TEST_F(DoorTest, PromptTellsWhatUsingItWillDo) {
    kit::Door& door = AddDoor({-0.5f, 0, 1.5f});
    Frames(1);
    EXPECT_EQ(hud->prompt(), "E  " + door.interactionText);
    door.Open();
    // A tenth of a second is still early in the swing, so the prompt follows the door's state and
    // not the finished movement.
    world.RunFor(0.1f, 1.0f / 60);
    EXPECT_EQ(hud->prompt(), "E  " + door.closeText);
}

TEST_F(DoorTest, LocksRefuseWithTheirMessageUntilLifted) {
    struct Case {
        const char* name;
        bool external;
    };
    for (const Case& c : {Case{"own lock", false}, Case{"external lock", true}}) {
        SCOPED_TRACE(c.name);
        kit::Door& door = AddDoor({-0.5f, 0, 1.5f});
        door.lockedMessage = "It is stuck";
        // Both messages are set in both rounds, so the check on the HUD shows which lock was the
        // one that refused.
        door.externalLockMessage = "Find All NoteBooks";  // the game rewrites it while the lock holds
        (c.external ? door.externallyLocked : door.locked) = true;
        Tap(Key('e'));
        world.RunFor(1, 1.0f / 60);
        EXPECT_FALSE(door.isOpen());
        EXPECT_NEAR(TurnedDegrees(door), 0, 0.01f);
        EXPECT_EQ(hud->message(), c.external ? "Find All NoteBooks" : "It is stuck");

        if (c.external) {
            // Each lock has its own release, and the external one also tells the caller that it
            // was lifted.
            EXPECT_TRUE(door.ExternalUnlock());
        } else {
            door.Unlock();
        }
        Tap(Key('e'));
        world.RunFor(1.1f, 1.0f / 60);
        EXPECT_TRUE(door.isOpen());
        EXPECT_NEAR(TurnedDegrees(door), 90, 0.01f);
        // Clears the place for the next round's door, which uses the same hinge; the frame after
        // it lets the removal take effect.
        scene->Destroy(door.object());
        Frames(1);
    }
}

TEST_F(DoorTest, ItsSoundsPlayOnItsSourceWhenRefusedAndAsItStartsToOpenOrClose) {
    kit::Door& door = AddDoor({-0.5f, 0, 1.5f});
    auto& source = door.object().AddComponent<engine::AudioSource>();
    const auto clip = [](const char* name) {
        return std::make_shared<const engine::AudioClip>(name, 1, 1000, std::vector<float>(500, 0.1f));
    };
    door.openSound = clip("creak");
    door.closeSound = clip("shut");
    door.lockedSound = clip("rattle");
    door.locked = true;
    std::vector<std::string> heard;
    uint32_t cue = source.cueCount();
    // Runs one action and notes the clip if the source was cued meanwhile. An action that plays
    // nothing leaves no entry, which is how the silent repeats are checked.
    const auto use = [&](void (kit::Door::*action)()) {
        (door.*action)();
        if (source.cueCount() != cue) {
            cue = source.cueCount();
            heard.push_back(source.clip->name());
        }
    };
    use(&kit::Door::Open);
    door.Unlock();
    use(&kit::Door::Open);
    use(&kit::Door::Open);  // already opening: no second creak
    // No frame has run since Open, so this turns the door back while it is still opening, and the
    // closing sound must play all the same.
    use(&kit::Door::Close);
    use(&kit::Door::Close);
    EXPECT_EQ(heard, (std::vector<std::string>{"rattle", "creak", "shut"}));
    EXPECT_TRUE(source.isPlaying());
}

TEST_F(DoorTest, OpeningOntoThePlayerMovesThemClearInsideACutScene) {
    // The hinge is one metre nearer than in the tests above, which puts the player in the path of
    // the leaf.
    kit::Door& door = AddDoor({-0.5f, 0, 0.5f});
    std::vector<std::string> hooks;
    kit::InteractionManager::beforeCutSceneBegin.Add([&] { hooks.push_back("begin"); });
    kit::InteractionManager::beforeCutSceneEnd.Add([&] { hooks.push_back("end"); });
    door.Open();
    Frames(2);
    EXPECT_TRUE(interaction->inCutScene());
    EXPECT_TRUE(controller->frozen());
    world.RunFor(1.1f, 1.0f / 60);
    EXPECT_FALSE(interaction->inCutScene());
    EXPECT_FALSE(controller->frozen());
    EXPECT_EQ(hooks, (std::vector<std::string>{"begin", "end"}));
    glm::vec3 offset = player->node().position() - door.node().position();
    // Height is dropped because what counts is the distance from the hinge across the floor: the
    // full leaf plus the player's radius keeps them clear of the whole arc.
    offset.y = 0;
    EXPECT_GE(glm::length(offset), door.leafWidth + controller->radius);
    // The hooks refer to the local vector and outlive this test, so a later cut scene would write
    // to a vector that no longer exists if they stayed.
    kit::InteractionManager::beforeCutSceneBegin.Clear();
    kit::InteractionManager::beforeCutSceneEnd.Clear();
}

TEST_F(DoorTest, OpeningAwayFromThePlayerLeavesThemAlone) {
    kit::Door& door = AddDoor({-0.5f, 0, 0.5f});
    // Same hinge as the test before, but the leaf turns the other way, so no cut scene starts and
    // the player keeps their place.
    door.swingAngle = -90;
    const glm::vec3 before = player->node().position();
    door.Open();
    Frames(2);
    EXPECT_FALSE(interaction->inCutScene());
    world.RunFor(1.1f, 1.0f / 60);
    EXPECT_NEAR(glm::distance(player->node().position(), before), 0, 1e-3f);
}

TEST_F(DoorTest, DrawerSlidesOutAndPushesThePlayerBack) {
    engine::SceneObject& object = AddBox("Drawer", {0, 0.8f, 0.6f}, {0.5f, 0.2f, 0.5f});
    auto& drawer = object.AddComponent<kit::Drawer>();
    drawer.slideOffset = {0, 0, -0.4f};
    drawer.moveSeconds = 0.5f;
    drawer.Open();
    // Slightly longer than the 0.5 s the slide takes, so the drawer has come to rest at z 0.6 -
    // 0.4 = 0.2.
    world.RunFor(0.6f, 1.0f / 60);
    EXPECT_NEAR(glm::distance(object.node().position(), glm::vec3(0, 0.8f, 0.2f)), 0, 1e-4f);
    EXPECT_FALSE(interaction->inCutScene());
    // The player must end at least the clearance in front of the drawer's open position; the last
    // term allows for rounding.
    EXPECT_LE(player->node().position().z, 0.6f - 0.4f - drawer.clearance + 1e-3f);
    drawer.Close();
    world.RunFor(0.6f, 1.0f / 60);
    EXPECT_NEAR(glm::distance(object.node().position(), glm::vec3(0, 0.8f, 0.6f)), 0, 1e-4f);
}

}  // namespace
}  // namespace kit_testing
