/*
 * Tests how damage reaches an agent's health by way of its got-hit state, and how the brain leaves
 * that state. A hit lowers health and switches the brain there, but does neither when the agent is
 * dead or lists no such state, and during the cooldown it costs health alone. The parameterized
 * tests cover the ways out: back to the previous state, on to a chosen one, or staying when
 * neither is set.
 */
#include <gtest/gtest.h>

#include "agent/agent_arena.h"

namespace agent_test {
namespace {

using Mindrel::DeadState;
using Mindrel::GotHitState;

class GotHitStateTest : public AgentArena {
protected:
    void SetUp() override {
        MakeEnemy({0, 0, 0}, false);
        gotHit = &AddState<GotHitState>("Hit");
        other = &AddState("Other");
        Frames(1);  // after game time 0, so that the got-hit state's cooldown is over
    }

    GotHitState* gotHit = nullptr;
    PlainState* other = nullptr;
};

TEST_F(GotHitStateTest, DamageGoesThroughTheGotHitStateWithTheMultiplier) {
    brain->SetDamageMultiplier(2);
    brain->Damage(5);
    // The multiplier applies before health is reduced: 100 - 5 * 2 = 90.
    EXPECT_FLOAT_EQ(brain->health, 90);
    EXPECT_TRUE(world.log().Contains(engine::LogLevel::Info, "Got 10 damage"));
    EXPECT_EQ(brain->currentState(), gotHit);
    EXPECT_EQ(brain->previousState(), wait);

    brain->GotHit(200);  // health may fall below zero; nothing else happens there
    // A direct GotHit is multiplied as well: 90 - 200 * 2 = -310.
    EXPECT_FLOAT_EQ(brain->health, -310);
}

TEST_F(GotHitStateTest, NoDamageWithoutAGotHitStateOrWhileDead) {
    auto& dead = AddState<DeadState>("Dead");
    brain->ChangeActiveState(&dead);
    brain->Damage(10);
    EXPECT_FLOAT_EQ(brain->health, 100);
    EXPECT_EQ(brain->currentState(), &dead);
    EXPECT_FALSE(gotHit->CanGetHit(*brain));

    brain->states = {*wait, dead};  // no got-hit state at all
    // Leaves the dead state, so that the missing list entry is all that can stop the next hit.
    brain->ChangeActiveState(wait);
    brain->Damage(10);
    EXPECT_FLOAT_EQ(brain->health, 100);
    EXPECT_EQ(world.log().Count(engine::LogLevel::Info), 0u);
}

TEST_F(GotHitStateTest, CanGetHitWithoutACurrentState) {
    MakeEnemy({5, 0, 0}, false, "Fresh");  // not started: no current state yet
    auto& fresh = AddState<GotHitState>("Hit");
    EXPECT_EQ(brain->currentState(), nullptr);
    EXPECT_TRUE(fresh.CanGetHit(*brain));
}

TEST_F(GotHitStateTest, DamageDuringTheCooldownCostsHealthWithoutSwitching) {
    gotHit->cooldownTime = 1;
    gotHit->changeToState = other;
    brain->Damage(1);
    ASSERT_EQ(brain->currentState(), gotHit);
    // Long enough for the default hit duration to run out and the brain to move on.
    world.RunFor(1.1f, kFrame);
    ASSERT_EQ(brain->currentState(), other);

    // With startCooldownOnStateEnd the cooldown would start when the state ends, but the got-hit state never
    // starts it there: a new hit switches at once.
    brain->Damage(1);
    EXPECT_EQ(brain->currentState(), gotHit);

    gotHit->startCooldownOnStateEnd = false;  // the cooldown starts on entry instead
    brain->ChangeActiveState(other);
    Frames(1);
    brain->Damage(1);
    ASSERT_EQ(brain->currentState(), gotHit);
    // No frame passes between the entry and the next hit, so the cooldown of 1 s is still running.
    brain->ChangeActiveState(other);
    brain->Damage(1);
    EXPECT_EQ(brain->currentState(), other);
    // All four hits of 1 cost health, including the last, which did not switch the state: 100 - 4
    // = 96.
    EXPECT_FLOAT_EQ(brain->health, 96);
}

// One combination of exit settings with the name of the state expected afterwards; `label` becomes
// the suffix of the test's name.
struct WayOut {
    const char* label;
    bool returnToPrevious;
    bool withChangeTo;
    const char* expected;
};

class GotHitWayOut : public GotHitStateTest, public ::testing::WithParamInterface<WayOut> {};

TEST_P(GotHitWayOut, LastsItsTimeThenLeaves) {
    const WayOut& way = GetParam();
    gotHit->hitStateDuration = 0.5f;
    gotHit->returnToPreviousState = way.returnToPrevious;
    gotHit->changeToState = way.withChangeTo ? other : nullptr;
    brain->Damage(1);
    // Just short of the 0.5 s duration; the next step ends at 0.55 s, just past it.
    world.RunFor(0.45f, kFrame);
    EXPECT_EQ(currentName(), "Hit");
    world.RunFor(0.1f, kFrame);
    EXPECT_EQ(currentName(), way.expected);
}

// The first row sets both exits and expects "Wait", so returning to the previous state wins over
// `changeToState`.
INSTANTIATE_TEST_SUITE_P(Ways, GotHitWayOut,
                         ::testing::Values(WayOut{"Previous", true, true, "Wait"},
                                           WayOut{"ChangeTo", false, true, "Other"},
                                           WayOut{"Nowhere", false, false, "Hit"}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(GotHitStateTest, WithoutAWayOnItWarnsEveryFrameAndStays) {
    brain->Damage(1);
    world.RunFor(1.0f, kFrame);
    // Drops what was logged while the duration ran out, so that the count below covers exactly
    // three frames with one warning each.
    world.log().Clear();
    Frames(3);
    EXPECT_EQ(currentName(), "Hit");
    EXPECT_EQ(world.log().Count(engine::LogLevel::Warning), 3u);
    EXPECT_TRUE(world.log().Contains(engine::LogLevel::Warning, "No state set to change into"));
}

TEST_F(GotHitStateTest, ReturningToAMissingPreviousStateKeepsTheBrainInIt) {
    MakeEnemy({5, 0, 0}, false, "Fresh");
    auto& hit = AddState<GotHitState>("Hit");
    hit.returnToPreviousState = true;
    brain->initialState = hit;  // entered first: there is no previous state
    world.RunFor(1.5f, kFrame);
    EXPECT_EQ(brain->currentState(), &hit);
}

}  // namespace
}  // namespace agent_test
