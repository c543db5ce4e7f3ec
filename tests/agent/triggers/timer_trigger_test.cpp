/*
 * Checks when a timer trigger expires, first by asking it directly and then by timing how long a
 * brain stays in a state that only the timer leaves. The spread tests feed chosen random draws and
 * probe just around the expected moment. The timing tests share a fixture with two states,
 * "Waiting" and "Done": settings go in first, then the timer is woken, then the brain is started,
 * and each visit is measured in simulated seconds. The reset modes differ only in which event
 * restarts the timer, so their tests compare first and second visits.
 */
#include "agent/triggers/timer_trigger.h"

#include <gtest/gtest.h>

#include "agent/agent_arena.h"
#include "agent/triggers/group_triggers.h"

namespace {

using agent_test::PlainState;
using Mindrel::ResetMode;
using Mindrel::TimerTrigger;

// A quarter second is exact in binary, so sums of frames carry no rounding and the measured times
// can be compared with EXPECT_EQ.
constexpr float kFrame = 0.25f;

struct SpreadCase {
    const char* name;
    float r1;
    float r2;
    float expectedDuration;  // duration 2 ± 0.5
};

class TimerSpreadTest : public agent_test::AgentArena, public testing::WithParamInterface<SpreadCase> {
protected:
    TimerSpreadTest() : AgentArena(agent_test::kLoneBrain) {}
};

TEST_P(TimerSpreadTest, TheSpreadIsTheDifferenceOfTwoDraws) {
    const SpreadCase& c = GetParam();
    auto& timer = AddTrigger<TimerTrigger>();
    timer.duration = 2;
    timer.plusOrMinusDuration = 0.5f;
    // Moves the clock off zero, so that an expiry counted from zero instead of from the reset
    // would be caught.
    Frames(4, kFrame);
    const float now = world.time().time();
    // Queued right before the reset so that its two draws are these: 1 and 0 give 2 + 0.5 * (1 -
    // 0) = 2.5, while 0.3 twice cancels to 2.
    world.random().Queue({c.r1, c.r2});
    timer.ResetTimer();
    // Expiry is strict: at the exact moment the timer still runs, and a millisecond later it has
    // expired.
    EXPECT_FALSE(timer.DidTimeExpire(now + c.expectedDuration));
    EXPECT_TRUE(timer.DidTimeExpire(now + c.expectedDuration + 1e-3f));
}

INSTANTIATE_TEST_SUITE_P(Draws, TimerSpreadTest,
                         testing::Values(SpreadCase{"Longest", 1, 0, 2.5f},
                                         SpreadCase{"Shortest", 0, 1, 1.5f},
                                         SpreadCase{"EqualDrawsCancel", 0.3f, 0.3f, 2}),
                         [](const testing::TestParamInfo<SpreadCase>& info) { return info.param.name; });

class TimerTest : public agent_test::AgentArena {
protected:
    // The timer sits on an inactive object, so that it wakes (and starts) with the settings of the test, as
    // one loaded from a scene file does.
    TimerTest() : AgentArena(agent_test::kLoneBrain) {
        waiting = &AddState("Waiting");
        done = &AddState("Done");
        holder = &scene->Create("Timers", &enemy->node());
        holder->SetActive(false);
        timer = &holder->AddComponent<TimerTrigger>();
        timer->duration = 2;
        timer->transitionState = *done;
        waiting->triggers.emplace_back(*timer);
    }

    void WakeTimer() { holder->SetActive(true); }

    // Enters "Waiting" now and runs frames until the timer takes the brain to "Done"; the seconds that took.
    float SecondsUntilDone() {
        brain->ChangeActiveState(waiting);
        const float entered = world.time().time();
        // The limit of 100 frames, 25 seconds, ends the loop when the timer does not fire, and the
        // caller's comparison then fails.
        for (int frame = 0; frame < 100 && brain->currentState() != done; ++frame) {
            world.Step(kFrame);
        }
        return world.time().time() - entered;
    }

    PlainState* waiting;
    PlainState* done;
    engine::SceneObject* holder;
    TimerTrigger* timer;
};

TEST_F(TimerTest, EveryExpiryLiesWithinTheSpread) {
    timer->plusOrMinusDuration = 0.5f;
    WakeTimer();
    // The clock stands still here, so each round tests a new random expiry from the same moment
    // against 2 - 0.5 and 2 + 0.5.
    for (int i = 0; i < 200; ++i) {
        const float now = world.time().time();
        timer->ResetTimer();
        EXPECT_FALSE(timer->DidTimeExpire(now + 1.5f));
        EXPECT_TRUE(timer->DidTimeExpire(now + 2.5f + 1e-3f));
    }
}

TEST_F(TimerTest, WithoutSpreadItHoldsFromTheFirstFrameAfterItsDuration) {
    WakeTimer();
    // Starting in "Done" makes the later move to "Waiting" a real entry.
    StartIn(*done, kFrame);
    // At 2.0 the timer has not yet expired, because the comparison is strict, so the next frame,
    // at 2.25, is the first to fire.
    EXPECT_EQ(SecondsUntilDone(), 2.25f);
}

TEST_F(TimerTest, OnStateEnterRestartsAtEveryEntry) {
    WakeTimer();
    StartIn(*done, kFrame);
    EXPECT_EQ(SecondsUntilDone(), 2.25f);
    // Two seconds pass in "Done"; a timer that kept running through them would cut the second
    // visit short.
    Frames(8, kFrame);
    EXPECT_EQ(SecondsUntilDone(), 2.25f);
}

TEST_F(TimerTest, NeverRunsOnceFromWakeAndStaysExpired) {
    timer->timerResetMode = ResetMode::Never;
    WakeTimer();  // at game time 0: it expires after 2.0
    StartIn(*done, kFrame);
    Frames(4, kFrame);
    // Entry is at 1.25, after one starting frame and four more. The first frame past 2.0 is at
    // 2.25, which makes 1.0.
    EXPECT_EQ(SecondsUntilDone(), 1.0f);
    EXPECT_EQ(SecondsUntilDone(), kFrame) << "the second visit finds it still expired";
}

TEST_F(TimerTest, WhenTriggeredRestartsWhenItFiresNotOnEntry) {
    timer->timerResetMode = ResetMode::WhenTriggered;
    WakeTimer();
    StartIn(*done, kFrame);
    EXPECT_EQ(SecondsUntilDone(), 2.0f);  // from its wake at 0: expired after 2.0, fired at 2.25
    Frames(4, kFrame);
    // Restarted at 2.25, it expires after 4.25 and fires at 4.5, which is 1.25 after the entry.
    EXPECT_EQ(SecondsUntilDone(), 1.25f);  // restarted at 2.25, not at the entry at 3.25
}

TEST_F(TimerTest, WakingTakesThePlaceOfTheBaseWakeStep) {
    engine::SceneObject& holder = scene->Create("Holder", &enemy->node());
    holder.SetActive(false);
    auto& timed = holder.AddComponent<TimerTrigger>();
    auto& group = holder.AddComponent<Mindrel::GroupTrigger>();
    auto& timedChild = holder.AddComponent<Mindrel::GroupTrigger>();
    auto& groupChild = holder.AddComponent<Mindrel::GroupTrigger>();
    timed.subTriggers = {timedChild};
    group.subTriggers = {groupChild};
    // Sub-triggers are set before this wake because a group links its children to itself as it
    // wakes. The timer's own wake step does no such linking, so its child keeps an empty parent.
    holder.SetActive(true);
    EXPECT_FALSE(timedChild.parentTrigger);
    EXPECT_EQ(groupChild.parentTrigger.get(), &group);
    EXPECT_EQ(timed.GetDisplayName(), "Timer");
}

}  // namespace
