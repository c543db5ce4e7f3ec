/*
 * Tests a state that hides its agent for a time, whichever state the brain runs meanwhile.
 * Entering it switches the renderers off and, if there is somewhere to go, moves the brain on at
 * once, while a routine waits out the duration and switches them on again. The fixture has already
 * run a frame in "Wait", so each test can enter the state directly and then step time past the
 * half second.
 */
#include <gtest/gtest.h>

#include "agent/agent_arena.h"
#include "engine/media/renderer.h"

namespace agent_test {
namespace {

using Mindrel::GetInvisibleState;

class GetInvisibleStateTest : public AgentArena {
protected:
    void SetUp() override {
        MakeEnemy({0, 0, 0}, false);
        body = &enemy->AddComponent<engine::MeshRenderer>();
        // The second renderer sits on a child object, so hiding has to reach below the agent
        // itself.
        engine::SceneObject& head = scene->Create("Head", &enemy->node());
        hat = &head.AddComponent<engine::MeshRenderer>();
        collider = &enemy->AddComponent<engine::CapsuleCollider>();
        invisible = &AddState<GetInvisibleState>("Invisible");
        next = &AddState("Next");
        invisible->goToState = next;
        invisible->duration = 0.5f;
        Frames(1);  // in "Wait", past game time 0
    }
    // Not the opposite of Hidden: with just one of the two renderers on, both return false, so a
    // half-hidden agent fails either check.
    bool Shown() const { return body->enabled() && hat->enabled(); }
    bool Hidden() const { return !body->enabled() && !hat->enabled(); }

    engine::MeshRenderer* body = nullptr;
    engine::MeshRenderer* hat = nullptr;
    engine::CapsuleCollider* collider = nullptr;
    GetInvisibleState* invisible = nullptr;
    PlainState* next = nullptr;
};

TEST_F(GetInvisibleStateTest, HidesTheAgentWhileTheBrainRunsTheNextState) {
    brain->ChangeActiveState(invisible);
    // No frame has run since the call: the move to the next state happens within the entry itself.
    EXPECT_EQ(brain->currentState(), next);
    EXPECT_EQ(brain->previousState(), invisible);
    EXPECT_TRUE(Hidden());
    EXPECT_TRUE(collider->enabled());  // colliders stay unless asked

    world.RunFor(0.45f, kFrame);
    EXPECT_TRUE(Hidden());
    world.RunFor(0.1f, kFrame);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(brain->currentState(), next);
}

TEST_F(GetInvisibleStateTest, ReturnsToThePreviousStateWhenAsked) {
    invisible->returnToPreviousState = true;
    brain->ChangeActiveState(invisible);
    // `goToState` is still set to the next state, so returning takes precedence over it.
    EXPECT_EQ(brain->currentState(), wait);
}

TEST_F(GetInvisibleStateTest, WithoutAStateToGoToItStaysCurrentWhileHidden) {
    invisible->goToState = nullptr;
    brain->ChangeActiveState(invisible);
    EXPECT_EQ(brain->currentState(), invisible);
    world.RunFor(0.6f, kFrame);
    EXPECT_TRUE(Shown());
}

// With its cooldown starting at entry, going on to itself would re-enter it from inside every entry.
TEST_F(GetInvisibleStateTest, GoingOnToItselfKeepsItCurrentWhileHidden) {
    invisible->startCooldownOnStateEnd = false;
    // The first round names the state itself as the one to go to; the second reaches itself
    // through the previous state.
    for (const bool viaPreviousState : {false, true}) {
        SCOPED_TRACE(viaPreviousState ? "previous state" : "state to go to");
        brain->ChangeActiveState(wait);
        Frames(1);
        invisible->returnToPreviousState = false;
        invisible->goToState = viaPreviousState ? nullptr : invisible;
        brain->ChangeActiveState(invisible);
        if (viaPreviousState) {  // it stays, so entering it again makes it its own previous state
            Frames(1);
            invisible->returnToPreviousState = true;
            brain->ChangeActiveState(invisible);
            ASSERT_EQ(brain->previousState(), invisible);
        }
        EXPECT_EQ(brain->currentState(), invisible);
        EXPECT_TRUE(Hidden());
        // In the second round two entries lie one frame apart, and 0.55 s outlasts the half second
        // of both.
        world.RunFor(0.55f, kFrame);
        EXPECT_TRUE(Shown());
    }
}

TEST_F(GetInvisibleStateTest, SwitchesCollidersOffAndOnWhenAsked) {
    invisible->disableColliders = true;
    brain->ChangeActiveState(invisible);
    EXPECT_FALSE(collider->enabled());
    world.RunFor(0.55f, kFrame);
    EXPECT_TRUE(collider->enabled());
}

TEST_F(GetInvisibleStateTest, AZeroDurationShowsTheAgentAgainByTheNextFrame) {
    invisible->duration = 0;
    brain->ChangeActiveState(invisible);
    EXPECT_TRUE(Hidden());
    Frames(1);
    EXPECT_TRUE(Shown());
}

TEST_F(GetInvisibleStateTest, TheCooldownRunsFromTheEndOfTheInvisibility) {
    invisible->cooldownTime = 0.3f;
    brain->ChangeActiveState(invisible);
    world.RunFor(0.55f, kFrame);  // shown again now; cooling until 0.3 s from here
    brain->ChangeActiveState(invisible);
    EXPECT_EQ(brain->currentState(), next);
    // This is the check that proves the refusal: a successful entry would also have left the brain
    // in the next state, but with the agent hidden.
    EXPECT_TRUE(Shown());
    // The agent was shown at about 0.5 s, so the cooldown ends near 0.8 s; this brings the time to
    // 0.9 s.
    world.RunFor(0.35f, kFrame);
    brain->ChangeActiveState(invisible);
    EXPECT_TRUE(Hidden());
}

TEST_F(GetInvisibleStateTest, EachEntryRunsItsOwnRoutine) {
    brain->ChangeActiveState(invisible);
    world.RunFor(0.3f, kFrame);
    brain->ChangeActiveState(invisible);  // cooldown 0 is over: hidden again, a second routine waits
    world.RunFor(0.25f, kFrame);          // the first routine ends: shown
    EXPECT_TRUE(Shown());
    // Switched off by hand, since otherwise the second routine would have nothing visible to do.
    // That routine began at 0.3 s and ends near 0.8 s; the check falls at 0.85 s.
    body->SetEnabled(false);
    world.RunFor(0.3f, kFrame);  // the second routine ends and shows the agent again
    EXPECT_TRUE(Shown());
}

}  // namespace
}  // namespace agent_test
