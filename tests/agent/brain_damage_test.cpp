/*
 * Checks how a hit changes a brain's health and state. The fixture enters a plain state by code,
 * and tests add a got-hit state where a hit should count. A frame is run before a hit that should
 * switch, because at game time zero the got-hit state's cooldown keeps the brain where it is.
 */
#include <gtest/gtest.h>

#include "agent/agent_arena.h"
#include "agent/mindrels.h"
#include "agent/states/dead_state.h"
#include "agent/states/got_hit_state.h"
#include "engine/message.h"

namespace agent_test {
namespace {

class BrainDamage : public AgentArena {
protected:
    BrainDamage() : AgentArena(kLoneBrain) { brain->ChangeActiveState(&AddState<ProbeState>("Walk")); }
    Mindrel::GotHitState& AddGotHit() {
        auto& gotHit = statesObject->AddComponent<Mindrel::GotHitState>();
        brain->states.emplace_back(gotHit);
        return gotHit;
    }
};

TEST_F(BrainDamage, WithoutAGotHitStateNothingChanges) {
    Frames(1);
    brain->Damage(30);
    brain->GotHit(30);
    EXPECT_EQ(brain->health, 100);
    // The single line is the start's warning: the fixture switched by code and set no
    // initialState.
    ASSERT_EQ(world.log().Lines().size(), 1u);
    EXPECT_EQ(world.log().Lines()[0].text, agent_test::kNoInitialState);
}

TEST_F(BrainDamage, ScalesTheDamageLowersHealthBelowZeroAndEntersTheGotHitState) {
    Mindrel::GotHitState& gotHit = AddGotHit();
    brain->SetDamageMultiplier(1.5f);
    Frames(1);
    brain->Damage(100);
    // 100 × 1.5 = 150, and 100 - 150 = -50: health is not clamped at zero.
    EXPECT_EQ(brain->health, -50);
    EXPECT_TRUE(world.log().Contains(engine::LogLevel::Info, "Got 150 damage"));
    EXPECT_EQ(brain->currentState(), &gotHit);
}

TEST_F(BrainDamage, AtGameTimeZeroTheCooldownKeepsTheStateButHealthStillDrops) {
    AddGotHit();
    brain->GotHit(10);
    EXPECT_EQ(brain->health, 90);
    EXPECT_EQ(brain->currentState()->name, "Walk");
}

TEST_F(BrainDamage, TheDeadTakeNoDamage) {
    AddGotHit();
    auto& dead = statesObject->AddComponent<Mindrel::DeadState>();
    brain->states.emplace_back(dead);
    Frames(1);
    brain->ChangeActiveState(&dead);
    brain->Damage(10);
    EXPECT_EQ(brain->health, 100);
    EXPECT_EQ(brain->currentState(), &dead);
}

TEST_F(BrainDamage, ArrivesAsANamedMessage) {
    AddGotHit();
    Frames(1);
    engine::SendMessage(*enemy, "Damage", std::any(5.0f), true);
    engine::SendMessage(*enemy, "GotHit", std::any(2.5f), true);
    // 100 - 5 - 2.5 = 92.5: both names reach the brain, and a second hit in the same frame still
    // counts.
    EXPECT_EQ(brain->health, 92.5f);
}

}  // namespace
}  // namespace agent_test
