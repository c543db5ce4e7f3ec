// Routines on both clocks, stopping with their object, delayed calls and messages by operation name.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/registration.h"
#include "support/test_world.h"

namespace {

using testing_support::WorldTest;

// Runs coroutines on a component and checks, from the steps they note down, when each part ran.
// The fixture puts a Waiter on the object W; a test starts one of its routines, moves the world on
// with Frames or RunFor, and compares the steps with what the clocks allow. Delayed calls and
// messages reach the component by its registered operation names. The last two tests do without
// the fixture and check the clock and the random numbers.
class Waiter : public engine::Component {
public:
    std::vector<std::string> steps;
    int received = 0;
    std::string lastText;

    engine::Routine WaitGame(float seconds) {
        steps.push_back("begin");
        co_await engine::Seconds{seconds};
        steps.push_back("game");
    }
    engine::Routine WaitReal(float seconds) {
        co_await engine::RealSeconds{seconds};
        steps.push_back("real");
    }
    // Has no end of its own, so when the steps stop growing, the engine has stopped it.
    engine::Routine EveryFrame() {
        for (;;) {
            steps.push_back("frame" + std::to_string(time().frameCount));
            co_await engine::NextFrame{};
        }
    }
    engine::Routine DeactivateSelf() {
        co_await engine::NextFrame{};
        // The engine is resuming this very routine when its object goes inactive; the coroutine
        // has to stay alive until it has noted the next step.
        object().SetActive(false);
        steps.push_back("after");
    }
    void Ping() { ++received; }
    void Say(std::string text) { lastText = std::move(text); }
};

void RegisterWaiter() {
    engine::Register<Waiter>("Tests.Waiter").Operation("Ping", &Waiter::Ping).Operation("Say", &Waiter::Say);
}

class RoutineTest : public WorldTest {
protected:
    RoutineTest() : waiter(scene->Create("W").AddComponent<Waiter>()) { RegisterWaiter(); }
    Waiter& waiter;
};

TEST_F(RoutineTest, FirstStepRunsAtOnceAndGameWaitEndsOnTime) {
    waiter.StartRoutine(waiter.WaitGame(0.5f));
    EXPECT_EQ(waiter.steps, (std::vector<std::string>{"begin"}));
    world.RunFor(0.4f, 0.1f);
    EXPECT_EQ(waiter.steps.size(), 1u);
    world.RunFor(0.1f, 0.1f);
    EXPECT_EQ(waiter.steps.back(), "game");
}

TEST_F(RoutineTest, RealTimeWaitEndsAtTimeScaleZeroButGameTimeWaitDoesNot) {
    waiter.StartRoutine(waiter.WaitGame(1));
    waiter.StartRoutine(waiter.WaitReal(1));
    world.SetTimeScale(0);
    Frames(120);
    EXPECT_EQ(waiter.steps, (std::vector<std::string>{"begin", "real"}));
    EXPECT_EQ(world.time().gameTime, 0);
    world.SetTimeScale(1);
    // No game time passed at scale 0, so the wait still has its whole second to run.
    Frames(61);
    EXPECT_EQ(waiter.steps.back(), "game");
}

TEST_F(RoutineTest, NextFrameResumesOncePerFrame) {
    waiter.StartRoutine(waiter.EveryFrame());
    Frames(2);
    // frame0 is noted inside StartRoutine, before any frame has run; the two frames add the other
    // two.
    EXPECT_EQ(waiter.steps, (std::vector<std::string>{"frame0", "frame1", "frame2"}));
}

TEST_F(RoutineTest, RoutinesStopWhenTheirObjectIsDeactivatedOrDestroyed) {
    waiter.StartRoutine(waiter.EveryFrame());
    Frames(1);
    waiter.object().SetActive(false);
    Frames(2);
    EXPECT_EQ(waiter.steps.size(), 2u);
    waiter.object().SetActive(true);
    Frames(1);
    EXPECT_EQ(waiter.steps.size(), 2u);  // a deactivated routine does not come back

    auto& other = scene->Create("Other").AddComponent<Waiter>();
    other.StartRoutine(other.EveryFrame());
    scene->Destroy(other.object());
    // No value is checked here: the frames give a wrongly kept routine the chance to resume and
    // touch its destroyed component. The reference other must not be used after this.
    Frames(3);
}

TEST_F(RoutineTest, RoutineMayDeactivateItsOwnObject) {
    waiter.StartRoutine(waiter.DeactivateSelf());
    Frames(3);
    EXPECT_EQ(waiter.steps, (std::vector<std::string>{"after"}));
    EXPECT_FALSE(waiter.object().activeSelf());
}

TEST_F(RoutineTest, RoutineCannotStartOnAnInactiveObject) {
    waiter.object().SetActive(false);
    // WaitGame is called before StartRoutine can refuse, so the empty steps also show that the
    // body does not run until it is started. The result is 0 when no routine starts.
    EXPECT_EQ(waiter.StartRoutine(waiter.WaitGame(1)), 0u);
    EXPECT_TRUE(waiter.steps.empty());
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error), 1u);
}

TEST_F(RoutineTest, DelayedCallRunsByNameOnGameTime) {
    waiter.Invoke("Ping", 1.0f);
    EXPECT_TRUE(waiter.IsInvoking("Ping"));
    world.RunFor(0.9f, 0.1f);
    EXPECT_EQ(waiter.received, 0);
    world.RunFor(0.1f, 0.1f);
    EXPECT_EQ(waiter.received, 1);
    EXPECT_FALSE(waiter.IsInvoking("Ping"));

    waiter.Invoke("Ping", 0.5f);
    waiter.CancelInvoke("Ping");
    world.RunFor(1, 0.1f);
    EXPECT_EQ(waiter.received, 1);

    // An unknown name is reported by Invoke itself, not when the delay ends: no time passes before
    // the log is read.
    waiter.Invoke("Missing", 0.5f);
    EXPECT_TRUE(
        world.log().Contains(engine::LogLevel::Error, "Waiter on 'W': no operation Missing to invoke"));
}

TEST_F(RoutineTest, MessagesReachEveryReceiverAndMissingReceiverIsAnErrorWhenRequired) {
    auto& object = waiter.object();
    auto& second = object.AddComponent<Waiter>();
    EXPECT_EQ(engine::SendMessage(object, "Ping"), 2);
    EXPECT_EQ(waiter.received + second.received, 2);
    // std::any keeps the exact type, so the text is wrapped as the std::string that Say takes.
    engine::SendMessage(object, "Say", std::any(std::string("hello")));
    EXPECT_EQ(second.lastText, "hello");

    EXPECT_EQ(engine::SendMessage(object, "Nobody"), 0);
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error), 0u);
    engine::SendMessage(object, "Nobody", {}, true);
    EXPECT_TRUE(
        world.log().Contains(engine::LogLevel::Error, "SendMessage on 'W': no component receives Nobody"));

    engine::SendMessage(object, "Say", std::any(3));
    // The missing required receiver above logged one error, and the two Waiters add one each for
    // the int.
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error), 3u);  // one per receiver of the wrong argument
}

TEST(ClockTest, TimeScaleScalesGameTimeOnly) {
    engine::World world;
    world.Step(0.5f);
    world.SetTimeScale(0.5f);
    // One second at scale 0.5 takes game time from 0.5 to 1.0, while real time goes from 0.5 to
    // 1.5.
    world.Step(1.0f);
    EXPECT_DOUBLE_EQ(world.time().gameTime, 1.0);
    EXPECT_DOUBLE_EQ(world.time().realTime, 1.5);
    EXPECT_FLOAT_EQ(world.time().deltaTime, 0.5f);
    EXPECT_FLOAT_EQ(world.time().unscaledDeltaTime, 1.0f);
    EXPECT_EQ(world.time().frameCount, 2u);
}

TEST(RandomTest, SameSeedSameDrawsAndQueuedValuesComeFirst) {
    engine::Random a(7), b(7);
    for (int i = 0; i < 100; ++i) {
        const float value = a.Value();
        EXPECT_EQ(value, b.Value());
        EXPECT_GE(value, 0.0f);
        EXPECT_LE(value, 1.0f);
        const int whole = a.Range(3, 6);
        EXPECT_EQ(whole, b.Range(3, 6));
        EXPECT_GE(whole, 3);
        EXPECT_LT(whole, 6);
    }
    // Queued draws are used up in order: 1 gives 3 and not 4, 0 gives 0, and 0.5 gives 2 + 0.5 * 2
    // = 3.
    a.Queue({1.0f, 0.0f, 0.5f});
    EXPECT_EQ(a.Range(0, 4), 3);  // the top of the range stays exclusive even for a draw of 1
    EXPECT_EQ(a.Range(0, 4), 0);
    EXPECT_EQ(a.Range(2.0f, 4.0f), 3.0f);
    EXPECT_EQ(a.Range(5, 5), 5);
}

}  // namespace
