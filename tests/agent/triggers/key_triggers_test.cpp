/*
 * Checks that the key triggers report edges, a press or a release, for one frame and not the held
 * state of a key. Tests change the simulated keyboard with SetKey, advance frames and evaluate the
 * triggers by hand; the last one lets a running brain do the evaluating.
 */
#include "agent/triggers/key_triggers.h"

#include <gtest/gtest.h>

#include "agent/agent_arena.h"

namespace {

using Mindrel::KeyDownTrigger;
using Mindrel::KeyUpTrigger;

constexpr int kE = 101;
constexpr int kQ = 113;

class KeyTriggerTest : public agent_test::AgentArena {
protected:
    KeyTriggerTest()
        : AgentArena(agent_test::kLoneBrain),
          down(AddTrigger<KeyDownTrigger>()),
          up(AddTrigger<KeyUpTrigger>()) {}

    // References, so they are bound in the initialiser list, after the AgentArena base that
    // provides AddTrigger.
    KeyDownTrigger& down;
    KeyUpTrigger& up;
};

TEST_F(KeyTriggerTest, DefaultToTheEKey) {
    EXPECT_EQ(down.keycode, kE);
    EXPECT_EQ(up.keycode, kE);
    EXPECT_EQ(down.GetDisplayName(), "Key Down");
    EXPECT_EQ(up.GetDisplayName(), "Key Up");
}

TEST_F(KeyTriggerTest, HoldDuringTheFrameThePressOrReleaseShowsIn) {
    world.input().SetKey(kE, true);
    EXPECT_FALSE(down.Evaluate(*brain)) << "a press shows in the next frame";
    Frames(1);
    EXPECT_TRUE(down.Evaluate(*brain));
    EXPECT_FALSE(up.Evaluate(*brain));
    Frames(1);
    EXPECT_FALSE(down.Evaluate(*brain)) << "held, but not pressed in this frame";
    world.input().SetKey(kE, false);
    Frames(1);
    EXPECT_TRUE(up.Evaluate(*brain));
    EXPECT_FALSE(down.Evaluate(*brain));
    // The release is an edge too: one frame later it no longer shows.
    Frames(1);
    EXPECT_FALSE(up.Evaluate(*brain));
}

TEST_F(KeyTriggerTest, AskOnlyForTheirOwnKey) {
    down.keycode = kQ;
    world.input().SetKey(kE, true);
    Frames(1);
    EXPECT_FALSE(down.Evaluate(*brain));
    // E is still held here, so Q must register as a new press beside another key that is down.
    world.input().SetKey(kQ, true);
    Frames(1);
    EXPECT_TRUE(down.Evaluate(*brain));
}

TEST_F(KeyTriggerTest, AKeyPressSwitchesTheStateInThatFrame) {
    auto& idle = AddState("Idle");
    auto& alerted = AddState("Alerted");
    down.transitionState = alerted;
    idle.triggers.emplace_back(down);
    StartIn(idle);
    world.input().SetKey(kE, true);
    EXPECT_EQ(brain->currentState(), &idle);
    // One frame has to cover both steps, the input showing the press and the brain evaluating its
    // state's trigger.
    Frames(1);
    EXPECT_EQ(brain->currentState(), &alerted);
}

}  // namespace
