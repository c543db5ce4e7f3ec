/*
 * Covers four small props: one that gives way to a particle burst, a figure that turns towards the
 * player, a delayed clearing of interaction prompts, and a button that sinks, clicks and carries
 * the player. They do not depend on each other and share just the frame length and the vector
 * check. In each group a frame is stepped before the behaviour is triggered or checked, because
 * some props take what they need at their start: the burst its place and material, the figure its
 * player. Delays are then checked from both sides, a little before and a little after they run
 * out.
 */
#include "game/props/demo_generic_button.h"
#include "game/props/morv_destroy_effects.h"
#include "game/props/morv_reset_interactin_text.h"
#include "game/props/morv_star_toskel.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "kit/activatable.h"
#include "kit/player.h"
#include "support/test_world.h"

namespace {

using game::DemoGenericButton;
using game::MorvDestroyEffects;
using game::MorvResetInteractinText;
using game::MorvStarToskel;

// The waits below are whole numbers of frames: 0.95 s is 19 of them and 0.1 s is two.
constexpr float kFrame = 0.05f;

// Compares axis by axis, so a failure names the axis, and leaves room for the rounding that
// rotations bring.
void ExpectNear(glm::vec3 actual, glm::vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class DestroyEffectsTest : public testing_support::WorldTest {
protected:
    // The prefab is written under the data folder because DestroyFX names it by a relative path.
    DestroyEffectsTest() {
        world.SetDataFolder(data.path());
        data.Write("prefabs/burst.json", R"({"objects": [{"name": "Burst", "components": [
            {"type": "ParticleSystem", "loop": false, "duration": 1}]}]})");
        prop = &scene->Create("Vase");
        prop->node().SetPosition({1, 2, 3});
        prop->node().SetEulerAngles({0, 90, 0});  // facing +X
        prop->AddComponent<engine::MeshRenderer>().material = brick;
        effects = &prop->AddComponent<MorvDestroyEffects>();
        effects->DestroyFX = {"prefabs/burst.json"};
        // The start has to run with the prop in place and painted, since the burst later uses the
        // pose and material of that moment.
        world.Step(kFrame);
    }
    // Returns the first particle system in the scene, which is the burst because the prop has none
    // of its own; null means it was not spawned or is already gone.
    static engine::ParticleSystem* Burst(engine::Scene& scene) {
        return scene.FindObjectOfType<engine::ParticleSystem>();
    }

    testing_support::TempFolder data;
    const engine::Material brick{"Brick", {0.6f, 0.2f, 0.1f, 1}, "textures/brick.png"};
    engine::SceneObject* prop = nullptr;
    MorvDestroyEffects* effects = nullptr;
};

TEST_F(DestroyEffectsTest, BurstsWhereThePropStoodInItsMaterialAndIsRemoved) {
    // Moved and repainted after its start: the burst still uses what it had then.
    prop->node().SetPosition({9, 9, 9});
    // Changing the name alone is enough for the material to differ from brick in the comparison
    // below.
    prop->GetComponent<engine::MeshRenderer>()->material.name = "Painted";
    effects->SpawnParticles();
    world.Step(kFrame);

    EXPECT_EQ(scene->Find("Vase"), nullptr);
    engine::ParticleSystem* burst = Burst(*scene);
    ASSERT_NE(burst, nullptr);
    ExpectNear(burst->node().position(), {1, 2, 3});
    ExpectNear(burst->node().forward(), {1, 0, 0});
    EXPECT_EQ(burst->renderer()->material, brick);

    // The burst is still there 2.85 s after the spawn, counting the frame above, and gone by 3.15
    // s. It therefore outlasts the effect's own duration of one second.
    world.RunFor(2.8f, kFrame);
    EXPECT_NE(Burst(*scene), nullptr);
    world.RunFor(0.3f, kFrame);
    EXPECT_EQ(Burst(*scene), nullptr);
}

// An empty effect list spawns nothing and must also leave the prop in the scene.
TEST_F(DestroyEffectsTest, WithoutAnEffectThePropStays) {
    effects->DestroyFX = {};
    effects->SpawnParticles();
    world.Step(kFrame);
    EXPECT_NE(scene->Find("Vase"), nullptr);
    EXPECT_EQ(Burst(*scene), nullptr);
}

using StarToskelTest = testing_support::WorldTest;

TEST_F(StarToskelTest, TurnsAboutTheVerticalToFaceThePlayer) {
    engine::SceneObject& player = scene->Create("Player");
    player.SetTag("Player");
    player.node().SetPosition({5, 7, 5});
    engine::SceneObject& figure = scene->Create("Figure");
    figure.node().SetPosition({0, 1, 0});
    figure.AddComponent<MorvStarToskel>();
    Frames(1);
    // The offset to the player is (5, 6, 5); with the height dropped it becomes (1, 0, 1) before
    // normalizing, so the figure does not tilt upwards.
    ExpectNear(figure.node().forward(), glm::normalize(glm::vec3(1, 0, 1)));

    // Now the offset is (-3, -1, 0), which flattens to (-1, 0, 0): the figure follows a player who
    // moves after the start.
    player.node().SetPosition({-3, 0, 0});
    Frames(1);
    ExpectNear(figure.node().forward(), {-1, 0, 0});
}

TEST_F(StarToskelTest, WithoutAPlayerAtStartItNeverTurns) {
    engine::SceneObject& figure = scene->Create("Figure");
    figure.AddComponent<MorvStarToskel>();
    Frames(1);
    // The player is looked up at the start alone, so one who appears later is ignored, and without
    // an error.
    scene->Create("Player").SetTag("Player");
    scene->Find("Player")->node().SetPosition({5, 0, 0});
    Frames(2);
    ExpectNear(figure.node().forward(), {0, 0, 1});
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error), 0u);
}

class ResetInteractinTextTest : public testing_support::WorldTest {
protected:
    ResetInteractinTextTest() {
        for (int i = 0; i < 2; ++i) {
            auto& lock = scene->Create("Lock").AddComponent<kit::ActivatableInteractable>();
            lock.interactionText = "Open lock";
            locks.push_back(&lock);
        }
        reset = &scene->Create("Reset").AddComponent<MorvResetInteractinText>();
        // The list is filled before the first frame, and the tests that need a missing entry add a
        // null to it afterwards.
        reset->Locks.assign(locks.begin(), locks.end());
        Frames(1);
    }
    std::vector<kit::ActivatableInteractable*> locks;
    MorvResetInteractinText* reset = nullptr;
};

TEST_F(ResetInteractinTextTest, ClearsThePromptsOneSecondLater) {
    reset->ResetInteractionString();
    // Stops one frame short of the second, and the next run goes one frame past it, so rounding in
    // the sum of 0.05 s frames cannot tip either check.
    world.RunFor(0.95f, kFrame);
    EXPECT_EQ(locks[1]->interactionText, "Open lock");
    world.RunFor(0.1f, kFrame);
    EXPECT_EQ(locks[0]->interactionText, "");
    EXPECT_EQ(locks[1]->interactionText, "");
}

TEST_F(ResetInteractinTextTest, AMissingLockIsReportedAndTheOthersCleared) {
    // The null goes in front, so the real locks are cleared only if the loop carries on past it.
    // Reset works at once, without the delay of ResetInteractionString.
    reset->Locks.insert(reset->Locks.begin(), nullptr);
    reset->Reset();
    EXPECT_EQ(locks[0]->interactionText, "");
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error), 1u);
}

TEST_F(ResetInteractinTextTest, MissingLocksAreOneLinePerReset) {
    reset->Locks.insert(reset->Locks.begin(), nullptr);
    reset->Locks.push_back(nullptr);
    reset->Reset();
    reset->Reset();
    EXPECT_EQ(locks[1]->interactionText, "");
    // Two null entries and two resets give two lines, one per call; one per entry would give four.
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error), 2u);
    EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error,
                                     "MorvResetInteractinText on 'Reset': an entry of Locks is not set"));
}

// A button tipped on its side (its up axis along -X), with a click sound and a destination point.
class GenericButtonTest : public testing_support::WorldTest {
protected:
    GenericButtonTest() {
        player = &scene->Create("Player");
        player->AddComponent<kit::Player>();
        engine::SceneObject& destination = scene->Create("Destination");
        destination.node().SetPosition({4, 0, -6});
        engine::SceneObject& object = scene->Create("Button");
        object.node().SetPosition({1, 1, 1});
        // A quarter turn about Z takes the local up axis from +Y to -X.
        object.node().SetEulerAngles({0, 0, 90});
        auto& speaker = object.AddComponent<engine::AudioSource>();
        // Silent until pressed, so a playing source proves that the press started the sound.
        speaker.playOnAwake = false;
        speaker.clip = std::make_shared<engine::AudioClip>("click", 1, 100, std::vector<float>(100, 0.0f));
        button = &object.AddComponent<DemoGenericButton>();
        button->destinationTransform = &destination.node();
        Frames(1);
    }
    glm::vec3 ButtonPosition() const { return button->node().position(); }

    engine::SceneObject* player = nullptr;
    DemoGenericButton* button = nullptr;
};

TEST_F(GenericButtonTest, SinksAlongItsUpAxisPlaysAndSpringsBack) {
    button->PressButton();
    // The move happens inside PressButton, before any frame: 0.07 along an up axis of -X takes x
    // from 1 to 0.93.
    ExpectNear(ButtonPosition(), {1 - 0.07f, 1, 1});
    EXPECT_TRUE(button->object().GetComponent<engine::AudioSource>()->isPlaying());
    world.RunFor(0.15f, kFrame);
    // Still in at 0.15 s and back out at 0.25 s, so the spring lets go between the two.
    EXPECT_TRUE(button->isPressed());
    world.RunFor(0.1f, kFrame);
    EXPECT_FALSE(button->isPressed());
    ExpectNear(ButtonPosition(), {1, 1, 1});
}

TEST_F(GenericButtonTest, CarriesThePlayerAfterATenthOfASecond) {
    button->PressButton();
    world.RunFor(0.05f, kFrame);
    // The carry is delayed: at 0.05 s the player is still at the origin, and by 0.1 s at the
    // destination.
    ExpectNear(player->node().position(), {0, 0, 0});
    world.RunFor(0.05f, kFrame);
    ExpectNear(player->node().position(), {4, 0, -6});
}

TEST_F(GenericButtonTest, ASecondPressCarriesAgainAndRestartsTheSpring) {
    button->PressButton();
    world.RunFor(0.05f, kFrame);
    button->PressButton();
    world.RunFor(0.05f, kFrame);
    ExpectNear(player->node().position(), {4, 0, -6});
    // Put back at the origin so that the second carry, due 0.1 s after the second press, can be
    // told from the first. Each press carries on its own, while the spring has a single time that
    // the second press restarts.
    player->node().SetPosition({0, 0, 0});
    world.RunFor(0.05f, kFrame);
    ExpectNear(player->node().position(), {4, 0, -6});
    world.RunFor(0.05f, kFrame);  // 0.2 s after the first press: still in, the second restarted the time
    EXPECT_TRUE(button->isPressed());
    // This ends 0.3 s after the first press and 0.25 s after the second, the wait after which a
    // single press has sprung back.
    world.RunFor(0.1f, kFrame);
    EXPECT_FALSE(button->isPressed());
}

}  // namespace
