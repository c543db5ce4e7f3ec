#include "agent/triggers/sight_triggers.h"

#include <gtest/gtest.h>

#include "agent/agent_arena.h"
#include "agent/states/attack_state.h"
#include "agent/states/seek_state.h"

namespace {

using agent_test::PlainState;
using Mindrel::CustomNoPlayerInSightTrigger;
using Mindrel::LineOfSightTrigger;
using Mindrel::MultiPlayerLineOfSightTrigger;
using Mindrel::NoPlayerInSightTrigger;

constexpr float kFrame = 0.25f;  // exact in binary, so game times add up exactly
const glm::vec3 kAhead{0, 0, 5};
const glm::vec3 kBehind{0, 0, -5};
// 45° off the eye's forward direction: half way to the edge of the default 180° view.
const glm::vec3 kHalfWayToTheEdge{5, 0, 5};

class SightTriggerTest : public agent_test::AgentArena {
protected:
    SightTriggerTest() : AgentArena(agent_test::kLoneBrain) {}
};

TEST_F(SightTriggerTest, LineOfSightSeesAheadNotBehindNorNobody) {
    auto& watch = AddState("Watch");
    auto& sight = AddTrigger<LineOfSightTrigger>();
    StartIn(watch);
    Init(sight);
    EXPECT_FALSE(sight.Evaluate(*brain));
    engine::SceneObject& player = AddKnownPlayer(kBehind);
    EXPECT_FALSE(sight.Evaluate(*brain));
    player.node().SetPosition(kAhead);
    EXPECT_TRUE(sight.Evaluate(*brain));
    EXPECT_EQ(sight.GetDisplayName(), "Line Of Sight");
}

TEST_F(SightTriggerTest, LineOfSightDrawsTheFallOffButLosingSightDoesNot) {
    auto& watch = AddState("Watch");
    AddKnownPlayer(kHalfWayToTheEdge);
    auto& sight = AddTrigger<LineOfSightTrigger>();
    auto& noPlayer = AddTrigger<NoPlayerInSightTrigger>();
    StartIn(watch);
    Init(sight);
    Init(noPlayer);
    world.random().Queue({0.4f, 0.6f});  // fall-off 0.5: a draw below it misses the player
    EXPECT_FALSE(sight.Evaluate(*brain));
    EXPECT_TRUE(sight.Evaluate(*brain));
    // No draw is taken: with a draw of 0 queued next, a fall-off test would miss the player.
    world.random().Queue({0.0f});
    EXPECT_FALSE(noPlayer.Evaluate(*brain));
    EXPECT_EQ(world.random().Value(), 0.0f);
}

TEST_F(SightTriggerTest, LineOfSightLooksFromItsEyeOverride) {
    auto& watch = AddState("Watch");
    AddKnownPlayer(kBehind);
    engine::SceneObject& rearEye = scene->Create("Rear Eye", &enemy->node());
    rearEye.node().SetLocalPosition({0, 1.5f, 0});
    rearEye.node().SetLocalRotation(engine::EulerToQuat({0, 180, 0}));
    auto& sight = AddTrigger<LineOfSightTrigger>();
    StartIn(watch);
    Init(sight);
    EXPECT_FALSE(sight.Evaluate(*brain));
    sight.sightTransformOverride = rearEye.node();
    EXPECT_TRUE(sight.Evaluate(*brain));
}

TEST_F(SightTriggerTest, LineOfSightIsBlockedByAWall) {
    auto& watch = AddState("Watch");
    AddKnownPlayer(kAhead);
    AddWall({0, 1, 2.5f}, {4, 4, 0.5f});
    auto& sight = AddTrigger<LineOfSightTrigger>();
    StartIn(watch);
    Init(sight);
    EXPECT_FALSE(sight.Evaluate(*brain));
}

// ---- The no-player timer, evaluated every frame by its state ----

class NoPlayerTimerTest : public agent_test::AgentArena {
protected:
    NoPlayerTimerTest() : AgentArena(agent_test::kLoneBrain) {
        watch = &AddState("Watch");
        lost = &AddState("Lost");
        timer = &AddTrigger<NoPlayerInSightTrigger>();
        timer->transitionState = *lost;
        watch->triggers.emplace_back(*timer);
        player = &AddKnownPlayer(kAhead);
        brain->initialState = *watch;
    }

    // Frames until game time `until`, the player ahead before `hideFrom` and behind from then on; the game
    // time of the frame that switched to "Lost", or -1.
    float RunUntil(float until, float hideFrom, float sightingAt = -1) {
        while (world.time().time() < until) {
            const float next = world.time().time() + kFrame;
            player->node().SetPosition(next >= hideFrom && next != sightingAt ? kBehind : kAhead);
            world.Step(kFrame);
            if (brain->currentState() == lost) {
                return world.time().time();
            }
        }
        return -1;
    }

    PlainState* watch;
    PlainState* lost;
    NoPlayerInSightTrigger* timer;
    engine::SceneObject* player;
};

TEST_F(NoPlayerTimerTest, FiresAtTheFirstEvaluationAfterItsTime) {
    timer->triggerAfterTime = 2;
    // Unseen from 10.0 on: the time runs out at 12.0, which is not later than 12.0.
    EXPECT_EQ(RunUntil(20, 10), 12.25f);
}

TEST_F(NoPlayerTimerTest, ASightingRestartsTheCount) {
    timer->triggerAfterTime = 2;
    // Seen again at 11.5: the count restarts at 11.75 and runs out at 13.75.
    EXPECT_EQ(RunUntil(20, 10, 11.5f), 14.0f);
}

TEST_F(NoPlayerTimerTest, WithNoTimeItFiresAtTheSecondUnseenEvaluation) {
    EXPECT_EQ(RunUntil(20, 5), 5.25f);
}

TEST_F(NoPlayerTimerTest, TheTimerSurvivesReEntryOfItsState) {
    timer->triggerAfterTime = 2;
    ASSERT_EQ(RunUntil(20, 1), 3.25f);
    brain->ChangeActiveState(watch);
    Frames(1, kFrame);
    EXPECT_EQ(brain->currentState(), lost) << "entry keeps the expired timer: it fires at once";

    brain->ChangeActiveState(watch);
    player->node().SetPosition(kAhead);
    Frames(1, kFrame);  // a sighting resets it
    player->node().SetPosition(kBehind);
    Frames(2, kFrame);
    EXPECT_EQ(brain->currentState(), watch);
}

// ---- Pinning a seek target ----

// A seek state that refuses every switch, as one cooling down would.
class RefusingSeekState : public Mindrel::SeekState {
public:
    bool CanSwitchToState() override { return false; }
};

class SeekPinTest : public agent_test::AgentArena {
protected:
    SeekPinTest() : AgentArena(agent_test::kLoneBrain) {
        attack = &AddState<Mindrel::AttackState>("Attack");
        attack->attackBasedOn = Mindrel::AttackState::AttackMode::Interval;
        watch = &AddState("Watch");
        seek = &AddState<Mindrel::SeekState>("Seek");
        other = &AddState("Other");
        player = &AddKnownPlayer(kAhead);
    }

    // The brain attacks the player for a frame (so the attack's last target is the player), then goes to
    // the watch state holding `trigger`.
    void AttackThenWatch(Mindrel::BaseTrigger& trigger) {
        brain->initialState = *watch;
        Frames(1, kFrame);  // cooldowns refuse entry at game time 0
        brain->ChangeActiveState(attack);
        Frames(1, kFrame);
        ASSERT_EQ(attack->GetLastKnownTarget(), &player->node());
        watch->triggers.emplace_back(trigger);
        brain->ChangeActiveState(watch);
    }

    // A custom no-player trigger toward `target` held by the watch state, entered from an attack; then the
    // player steps behind the agent for two frames.
    CustomNoPlayerInSightTrigger& LoseThePlayerAfterAnAttack(Mindrel::BaseState& target) {
        auto& custom = AddTrigger<CustomNoPlayerInSightTrigger>();
        custom.transitionState = target;
        AttackThenWatch(custom);
        player->node().SetPosition(kBehind);
        Frames(2, kFrame);
        return custom;
    }

    Mindrel::AttackState* attack;
    PlainState* watch;
    Mindrel::SeekState* seek;
    PlainState* other;
    engine::SceneObject* player;
};

TEST_F(SeekPinTest, CustomNoPlayerPinsTheLastAttackTargetOnTheSeekState) {
    const auto& custom = LoseThePlayerAfterAnAttack(*seek);
    EXPECT_EQ(brain->currentState(), seek);
    EXPECT_TRUE(seek->specifySeekTarget);
    EXPECT_EQ(seek->seekTarget.get(), &player->node());
    EXPECT_EQ(custom.GetDisplayName(), "No Player In Sight");
}

TEST_F(SeekPinTest, CustomNoPlayerPinsNothingWhenNotComingFromAnAttack) {
    auto& custom = AddTrigger<CustomNoPlayerInSightTrigger>();
    custom.transitionState = *seek;
    watch->triggers.emplace_back(custom);
    brain->initialState = *other;
    Frames(1, kFrame);
    brain->ChangeActiveState(watch);
    player->node().SetPosition(kBehind);
    Frames(2, kFrame);
    EXPECT_EQ(brain->currentState(), seek);
    EXPECT_FALSE(seek->specifySeekTarget);
    EXPECT_FALSE(seek->seekTarget);
}

TEST_F(SeekPinTest, CustomNoPlayerIntoAnotherStateSwitchesWithoutPinning) {
    LoseThePlayerAfterAnAttack(*other);
    EXPECT_EQ(brain->currentState(), other);
    EXPECT_FALSE(seek->specifySeekTarget);
}

TEST_F(SeekPinTest, CustomNoPlayerPinsNothingWhenTheSeekStateRefuses) {
    auto& refusing = AddState<RefusingSeekState>("Refusing");
    LoseThePlayerAfterAnAttack(refusing);
    EXPECT_EQ(brain->currentState(), watch);
    EXPECT_FALSE(refusing.specifySeekTarget);
    EXPECT_FALSE(refusing.seekTarget);
}

TEST_F(SeekPinTest, MultiPlayerSightPinsTheNearestSeenPlayer) {
    engine::SceneObject& nearer = AddKnownPlayer({0, 0, 3});
    auto& sight = AddTrigger<MultiPlayerLineOfSightTrigger>();
    sight.transitionState = *seek;
    watch->triggers.emplace_back(sight);
    StartIn(*watch);
    EXPECT_EQ(brain->currentState(), seek);
    EXPECT_TRUE(seek->specifySeekTarget);
    EXPECT_EQ(seek->seekTarget.get(), &nearer.node());
    EXPECT_EQ(sight.GetDisplayName(), "Line Of Sight");
}

TEST_F(SeekPinTest, MultiPlayerSightIntoAnotherStateSwitchesWithoutPinning) {
    auto& sight = AddTrigger<MultiPlayerLineOfSightTrigger>();
    sight.transitionState = *other;
    watch->triggers.emplace_back(sight);
    StartIn(*watch);
    EXPECT_EQ(brain->currentState(), other);
    EXPECT_FALSE(seek->specifySeekTarget);
}

}  // namespace
