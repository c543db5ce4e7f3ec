// Paths checked with capsule sweeps against real colliders: the capsule's shape, the retry bursts with
// their pause, and rejected paths during a flight.
#include <vector>

#include <gtest/gtest.h>

#include "flight/flight_test_support.h"

namespace {

using agent_test::GoToState;
using flight_testing::FlightTest;

// Both points are seen from the agent at the origin. The wall added below covers x and y from -5
// to 5 and z from 4.5 to 5.5, so the straight line to kBlocked meets it, while the line to
// kReachable runs along X and stays clear.
constexpr glm::vec3 kBlocked{0, 0, 10};
constexpr glm::vec3 kReachable{8, 0, 0};

// A wall across +Z between the agent and kBlocked; the brain's state asks for its destination every frame.
class FlightRetryTest : public FlightTest {
protected:
    FlightRetryTest() : state(agent.AddComponent<GoToState>()) {
        brain.states = {&state};
        brain.initialState = &state;
        AddBox({0, 0, 5}, {10, 10, 1});
    }

    GoToState& state;
};

// Eleven is the first request plus the ten retries that the default maxFailureCount of 10 allows.
// The burst ends in a pause until the next frame, so five frames give five bursts.
TEST_F(FlightRetryTest, ABlockedDestinationIsAskedForElevenTimesPerFrameUntilAReachablePointIsAsked) {
    state.destination = kBlocked;
    Frames(5, flight_testing::kDt);
    const std::map<uint64_t, int> perFrame = navigation.PerFrame();
    ASSERT_EQ(perFrame.size(), 5u) << "every frame has its burst";
    for (const auto& [frame, count] : perFrame) {
        EXPECT_EQ(count, 11) << "frame " << frame;
    }
    for (const auto& request : navigation.requests) {
        ASSERT_EQ(request.destination, kBlocked);
    }
    EXPECT_FALSE(navigator.flying);

    // Emptied so that the single request counted below can only stem from the new destination; a
    // surviving retry for kBlocked would make it two or more over the three frames.
    navigation.requests.clear();
    state.destination = kReachable;
    Frames(3, flight_testing::kDt);
    ASSERT_EQ(navigation.requests.size(), 1u) << "the pending retry is dropped once a path is flown";
    EXPECT_EQ(navigation.requests[0].destination, kReachable);
    EXPECT_TRUE(navigator.flying);
}

TEST_F(FlightRetryTest, AnotherBlockedDestinationReplacesTheRetriesOfTheFirst) {
    state.destination = kBlocked;
    Frames(2, flight_testing::kDt);
    // One unit to the side is a different destination but still behind the wall: the line to it
    // crosses z = 5 at x = 0.5.
    const glm::vec3 other = kBlocked + glm::vec3(1, 0, 0);
    state.destination = other;
    navigation.requests.clear();
    Frames(4, flight_testing::kDt);
    for (const auto& [frame, count] : navigation.PerFrame()) {
        EXPECT_EQ(count, 11) << "frame " << frame;
    }
    for (const auto& request : navigation.requests) {
        ASSERT_EQ(request.destination, other);
    }
}

TEST_F(FlightRetryTest, MaxFailureCountSetsTheBurstBeforeEachPause) {
    // The burst is one request plus maxFailureCount retries, and a negative count acts like zero:
    // 2 gives 3 requests, 0 and -4 give 1.
    const struct {
        int maxFailureCount;
        int perFrame;
    } cases[] = {{2, 3}, {0, 1}, {-4, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.maxFailureCount);
        navigator.maxFailureCount = c.maxFailureCount;
        navigation.requests.clear();
        // Shifting by the case's own value (x = 2, 0, -4) gives each case a new destination, and
        // all three lines still cross the wall.
        state.destination = kBlocked + glm::vec3(static_cast<float>(c.maxFailureCount), 0, 0);
        Step();  // the burst ends in its pause, so the next frame starts a new one
        navigation.requests.clear();
        Frames(3, flight_testing::kDt);
        for (const auto& [frame, count] : navigation.PerFrame()) {
            EXPECT_EQ(count, c.perFrame) << "frame " << frame;
        }
    }
}

// If each failure asked again from inside its own callback, 50,001 requests would stack up as
// nested calls and could exhaust the stack.
TEST_F(FlightRetryTest, AVeryLongBurstRunsWithoutNestingItsRetries) {
    navigator.maxFailureCount = 50000;
    state.destination = kBlocked;
    Frames(2, flight_testing::kDt);
    for (const auto& [frame, count] : navigation.PerFrame()) {
        EXPECT_EQ(count, 50001) << "frame " << frame;
    }
}

TEST_F(FlightRetryTest, ARejectedPathDuringAFlightLeavesTheFlightAlone) {
    state.destination = kReachable;
    Step();
    // Taken after the frame in which the flight begins, so that the 8 s checked at the end are
    // flight time alone.
    const float t0 = Now();
    ASSERT_TRUE(navigator.flying);
    RunUntil(t0, 2);
    const glm::vec3 midway = Position();

    state.destination = kBlocked;
    Step();
    Step();
    EXPECT_EQ(navigation.requests.size(), 2u) << "asked once, and not again";
    EXPECT_GT(Position().x, midway.x) << "still flying the earlier path";
    ASSERT_TRUE(FlyToEnd());
    EXPECT_FLOAT_EQ(Now() - t0, 8);
    EXPECT_EQ(navigation.requests.size(), 2u) << "the dropped retry does not come back after arrival";
}

struct CapsuleCase {
    const char* label;
    float height;
    Mindrel::FlightNavigator::Axis axis;
    glm::vec3 center;
    float radius;
    bool accepted;
};

// A small box hangs over the flight line from y = 1.5 up: only a capsule reaching that high touches it.
TEST_F(FlightTest, TheSweptCapsuleHasTheNavigatorsShapeAndAHeightOfZeroIsASphere) {
    using Axis = Mindrel::FlightNavigator::Axis;
    AddBox({0, 2, 5}, {1, 1, 1});
    // The box's underside at 1.5 decides each case. Tops at 0.5 pass under it; the moved sphere
    // reaches 1.2 + 0.5 = 1.7 and the large one 1.6. The upright capsule has its upper cap centred
    // at 3 / 2 = 1.5 and so reaches 2.
    const CapsuleCase cases[] = {
        {"sphere", 0, Axis::y, {0, 0, 0}, 0.5f, true},
        {"sphere around the moved centre", 0, Axis::y, {0, 1.2f, 0}, 0.5f, false},
        {"large sphere", 0, Axis::y, {0, 0, 0}, 1.6f, false},
        {"upright capsule", 3, Axis::y, {0, 0, 0}, 0.5f, false},
        {"capsule lying across", 3, Axis::x, {0, 0, 0}, 0.5f, true},
        {"capsule lying along", 3, Axis::z, {0, 0, 0}, 0.5f, true},
    };
    for (const CapsuleCase& c : cases) {
        SCOPED_TRACE(c.label);
        engine::SceneObject& probe = scene->Create("Probe");
        // The brain comes first because a navigator added by code looks for it on waking.
        probe.AddComponent<Mindrel::Mindrels>();
        auto& flyer = probe.AddComponent<Mindrel::FlightNavigator>();
        flyer.height = c.height;
        flyer.axis = c.axis;
        flyer.center = c.center;
        flyer.radius = c.radius;
        flyer.SetDestination({0, 0, 10});
        EXPECT_EQ(flyer.flying, c.accepted);
        scene->Destroy(probe);
        Step();
    }
}

}  // namespace
