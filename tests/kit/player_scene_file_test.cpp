/*
 * Builds a playable level as scene text, loads it through the real loader from a temporary folder,
 * and drives it with touch input. Level makes the JSON with a few spliced-in fields, Load writes
 * it to disk and hands it to the world, and the tests then step frames and read the player's
 * position and the error log. The good level must walk and hide; the parameterized bad ones must
 * either fail in Load or load and leave the player standing still.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "kit/input_manager.h"
#include "kit/player_controller.h"
#include "support/test_world.h"
#include "touch/touch.h"

namespace {

using testing_support::TempFolder;
using testing_support::WorldTest;

// A level with the touch canvas, the input manager and the player; `input` and `controller` are the
// input manager's and player controller's extra fields.
std::string Level(const std::string& input, const std::string& controller,
                  const std::string& stick = "Move") {
    // The two field strings are pasted straight after a quoted value, so each must be empty or
    // start with a comma, such as `, "walkSpeed": 2`. The player's camera refers to an id that
    // appears further down the list, so loading this level also relies on references to later
    // objects being resolved.
    return R"({"objects": [
      {"id": "floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
      {"id": "canvas", "name": "Canvas", "components": [{"type": "touch.TouchControls"}]},
      {"id": "hide", "parent": "canvas", "components": [{"type": "touch.TouchButton", "buttonName": "Hide"},
                                                        {"type": "Image"}, {"type": "touch.ButtonSprite"}]},
      {"id": "stick", "parent": "canvas", "components": [{"type": "touch.TouchStick", "stick": ")" +
           stick + R"("}]},
      {"id": "input", "components": [{"type": "kit.InputManager")" +
           input + R"(}]},
      {"id": "mirror", "active": false},
      {"id": "player", "tag": "Player", "components": [
          {"type": "kit.Player"}, {"type": "kit.PlayerController", "MirrorCam": "mirror")" +
           controller + R"(},
          {"type": "kit.LookController", "camera": "camera", "maxPitch": 60}]},
      {"id": "camera", "parent": "player", "position": [0, 1.6, 0]},
      {"id": "start", "components": [{"type": "kit.PlayerStartLocation"}]}
    ]})";
}

class PlayerSceneFileTest : public WorldTest {
protected:
    engine::Status Load(const std::string& text) {
        // The data folder is set before the load so that the world already knows it while the
        // scene is being read.
        world.SetDataFolder(data.path());
        return world.LoadScene(data.Write("scenes/level.json", text));
    }
    TempFolder data;
};

TEST_F(PlayerSceneFileTest, ALevelWithTheTouchControlsAndThePlayerLoadsAndPlays) {
    const auto status = Load(Level(
        R"(, "lookSensitivity": [1, 1], "touchBindings": [{"action": "MORV_HIDE", "touchButton": "Hide"}])",
        R"(, "walkSpeed": 2, "crouchToggle": false)"));
    ASSERT_TRUE(status.ok()) << status.message();
    auto* input = kit::InputManager::Instance();
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->touchButtonOf(kit::Action::MORV_HIDE), "Hide");
    touch::Press(world, "Hide");
    touch::SetStick(world, touch::Stick::Move, {0, 1});
    // Exactly one frame, because the next check asks for the press itself and not for the button
    // being held.
    Frames(1);
    EXPECT_TRUE(input->GetButtonDown(kit::Action::MORV_HIDE));
    world.RunFor(1, 1.0f / 60);
    // The stick stays forward for the single frame and the second after it, about 61 steps of 1/60
    // s. At speed 2 that gives roughly 2.03, which the tolerance of 0.1 covers.
    EXPECT_NEAR(world.scene().FindWithTag("Player")->node().position().z, 2, 0.1f);
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error), 0u);
}

struct BadCase {
    const char* name;
    std::string input;
    std::string controller;
    std::string stick;
    std::string fault;  // part of the loader's message; empty when only the running game can tell
};

// Inherits the fixture that loads levels and adds the case as its parameter, so good and bad
// levels go through the same Load.
class BadPlayerSceneTest : public PlayerSceneFileTest, public testing::WithParamInterface<BadCase> {};

TEST_P(BadPlayerSceneTest, IsRefusedByTheLoaderOrSkippedWithOneErrorLine) {
    const BadCase& c = GetParam();
    const auto status = Load(Level(c.input, c.controller, c.stick));
    // A case with a fault text must be stopped by the loader, with both that text and the file
    // name in the message. There is no loaded level to play afterwards, hence the early return.
    if (!c.fault.empty()) {
        ASSERT_FALSE(status.ok());
        EXPECT_NE(status.message().find(c.fault), std::string::npos) << status.message();
        EXPECT_NE(status.message().find("level.json"), std::string::npos) << status.message();
        return;
    }
    ASSERT_TRUE(status.ok()) << status.message();
    touch::SetStick(world, touch::Stick::Move, {0, 1});
    Frames(10);
    // Ten frames run but one error line is expected, so a component that reported its bad setting
    // again each frame would fail here. The exact zero below shows that the pushed stick moved the
    // player not at all.
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error), 1u);
    EXPECT_EQ(world.scene().FindWithTag("Player")->node().position().z, 0);
}

// The first three cases name their fault and end at the loader. The last two hold values of the
// right type that make no sense in play, a speed of -1 and a crouch height of 2.5, so they leave
// the fault empty and take the running branch. GoogleTest needs the case names to be unique and
// free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadPlayerSceneTest,
    testing::Values(BadCase{"UnknownAction",
                            R"(, "touchBindings": [{"action": "MORV_JUMP", "touchButton": "Hide"}])", "",
                            "Move", "touchBindings/0/action: unknown value \"MORV_JUMP\""},
                    BadCase{"UnknownStick", "", "", "Tilt", "unknown value \"Tilt\""},
                    BadCase{"SpeedAsText", "", R"(, "walkSpeed": "fast")", "Move", "walkSpeed"},
                    BadCase{"NegativeSpeed", "", R"(, "walkSpeed": -1)", "Move", ""},
                    BadCase{"CrouchTallerThanStanding", "", R"(, "crouchingHeight": 2.5)", "Move", ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
