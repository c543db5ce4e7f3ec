// A world's input as a value: one frame's presses, held state and deltas, and what a stored copy keeps.
#include "engine/input.h"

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

}  // namespace
