// A world's input as a value: one frame's presses, held state and deltas, and what a stored copy keeps.
#include "engine/input.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(InputTest, AButtonTappedBetweenTwoFramesGoesDownAndUpInTheNextOne) {
    engine::Input input;
    input.SetButton("Jump", true);
    input.SetButton("Jump", false);
    EXPECT_FALSE(input.GetButtonDown("Jump")) << "not before the frame begins";
    input.BeginFrame();
    EXPECT_TRUE(input.GetButtonDown("Jump"));
    EXPECT_TRUE(input.GetButtonUp("Jump"));
    EXPECT_FALSE(input.GetButton("Jump"));
    input.BeginFrame();
    EXPECT_FALSE(input.GetButtonDown("Jump"));
    EXPECT_FALSE(input.GetButtonUp("Jump"));
}

TEST(InputTest, APressOfAHeldButtonOrKeyIsNoNewPress) {
    engine::Input input;
    input.SetButton("Run", true);
    input.SetKey(304, true);
    input.BeginFrame();
    input.SetButton("Run", true);
    input.SetKey(304, true);
    input.BeginFrame();
    EXPECT_TRUE(input.GetButton("Run"));
    EXPECT_FALSE(input.GetButtonDown("Run"));
    EXPECT_TRUE(input.GetKey(304));
    EXPECT_FALSE(input.GetKeyDown(304));
    EXPECT_FALSE(input.GetKey(-1) || input.GetKey(engine::Input::kKeyCount)) << "codes outside read false";
}

// Two inputs holding the same compare equal whatever happened before, so a stored frame can be compared
// with a replayed one; a copy answers every query as the original.
TEST(InputTest, ACopyAnswersAsTheOriginalAndEqualInputsCompareEqual) {
    engine::Input input;
    input.SetButton("Hide", true);
    input.SetKey('e', true);
    input.SetStick(0, {0.5f, 2});
    input.AddLook({3, 4});
    input.SetPointer({10, 20}, true);
    input.BeginFrame();
    const engine::Input stored = input;
    EXPECT_EQ(stored, input);
    EXPECT_TRUE(stored.GetButtonDown("Hide") && stored.GetKeyDown('e'));
    EXPECT_EQ(stored.stick(0), glm::vec2(0.5f, 1));
    EXPECT_EQ(stored.lookDelta(), glm::vec2(3, 4));
    EXPECT_EQ(stored.pointer().position, glm::vec2(10, 20));

    input.SetButton("Hide", false);
    input.SetKey('e', false);
    input.SetStick(0, {0, 0});
    input.SetPointer({0, 0}, false);
    input.BeginFrame();
    EXPECT_NE(input, stored);
    input.BeginFrame();
    EXPECT_EQ(input, engine::Input()) << "nothing held and nothing changed is the input of no one";
}

TEST(InputTest, ForgettingTheScreenControlsKeepsTheKeys) {
    engine::Input input;
    input.SetButton("Run", true);
    input.SetStick(1, {1, 0});
    input.SetKey('w', true);
    input.BeginFrame();
    input.ForgetScreenControls();
    input.BeginFrame();
    EXPECT_FALSE(input.GetButton("Run") || input.GetButtonUp("Run"));
    EXPECT_EQ(input.stick(1), glm::vec2(0));
    EXPECT_TRUE(input.GetKey('w'));
}

// What a recording stores of a frame and a replay puts back: the next frame begins as the stored one,
// whatever was written in between, so its readers see what the recorded frame's did.
TEST(InputTest, AFrameReadAndPutBackBeginsTheNextFrameAsItWas) {
    engine::Input played;
    played.SetKey('w', true);
    played.SetKey('e', true);
    played.SetKey('e', false);  // tapped between two frames
    played.SetButton("Run", true);
    played.SetButton("Hide", true);
    played.SetButton("Hide", false);
    played.SetStick(0, {0.25f, -1});
    played.AddLook({3, -4});
    played.SetPointer({640, 360}, true);
    played.BeginFrame();
    engine::Input::Frame stored;
    played.Read(stored);
    EXPECT_EQ(stored.keys, std::vector<int>{'w'});
    EXPECT_EQ(stored.keysDown, (std::vector<int>{'e', 'w'})) << "sorted by code";
    EXPECT_EQ(stored.keysUp, std::vector<int>{'e'});
    EXPECT_EQ(stored.buttons, std::vector<std::string>{"Run"});
    EXPECT_EQ(stored.buttonsDown, (std::vector<std::string>{"Hide", "Run"}));

    engine::Input replayed;
    replayed.SetKey('s', true);  // the window's own, which the stored frame replaces
    replayed.SetButton("Expose", true);
    replayed.AddLook({100, 100});
    replayed.BeginNextFrameAs(stored);
    replayed.BeginFrame();
    EXPECT_EQ(replayed, played);
    engine::Input::Frame again;
    replayed.Read(again);
    EXPECT_EQ(again, stored);

    played.BeginFrame();  // nothing written: the levels hold, the presses and the look are gone
    played.Read(stored);
    replayed.BeginNextFrameAs(stored);
    replayed.BeginFrame();
    EXPECT_EQ(replayed, played);
    EXPECT_TRUE(replayed.GetKey('w') && !replayed.GetKeyDown('w') && replayed.lookDelta() == glm::vec2(0));
}

}  // namespace
