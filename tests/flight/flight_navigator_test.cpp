// Flying a path: requests, segment and turn timing, progress, new paths during a flight, odd settings.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/math.h"
#include "flight/flight_test_support.h"

namespace {

using flight_testing::FlightTest;
using flight_testing::kDt;

// The angle has no sign: turning 45 degrees to the left or to the right both give 45. The turn
// cases below count on this, with a positive angle for a destination on either side.
float YawTo(glm::vec3 forward, glm::vec3 direction) {
    return engine::AngleDegrees(forward, direction);
}

// Used where a length, an angle or a speed is zero, since a division by it would show up as
// infinity or NaN in the position or the direction.
bool Finite(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

TEST_F(FlightTest, AnUnchangedDestinationAsksNothingEvenAfterArrival) {
    brain.MoveAgent(Position(), 1, 90);
    EXPECT_TRUE(navigation.requests.empty()) << "the spot where the agent woke is the first destination";

    const glm::vec3 destination{0, 0, 1};
    brain.MoveAgent(destination, 4, 90);
    brain.MoveAgent(destination, 4, 90);
    // Two identical calls in a row make one request, so the comparison is with the last
    // destination asked for, not with where the agent is now.
    ASSERT_EQ(navigation.requests.size(), 1u);
    ASSERT_TRUE(FlyToEnd());
    brain.MoveAgent(destination, 4, 90);
    EXPECT_EQ(navigation.requests.size(), 1u);

    // The agent has already arrived, and the new point is only a thousandth further on. The
    // destination is compared exactly, with no tolerance.
    brain.MoveAgent(destination + glm::vec3(0, 0, 1e-3f), 4, 90);
    EXPECT_EQ(navigation.requests.size(), 2u) << "a destination that moved by any amount is asked for";
}

TEST_F(FlightTest, EveryMoveRequestSetsTheSpeeds) {
    brain.MoveAgent(glm::vec3(0, 0, 5), 3, 45);
    EXPECT_EQ(navigator.speed, 3);
    EXPECT_EQ(navigator.rotationSpeed, 45);
    brain.MoveAgent(glm::vec3(0, 0, 5), 6, 30);
    EXPECT_EQ(navigator.speed, 6) << "an unchanged destination still brings new speeds";
    EXPECT_EQ(navigator.rotationSpeed, 30);
}

// destination is an offset from wherever the agent is when the case starts, and seconds is its
// length divided by the speed: (3, 0, 4) is 5 long, which at 2.5 takes 2 s.
struct StraightCase {
    glm::vec3 destination;
    float speed;
    float seconds;
};

TEST_F(FlightTest, AStraightPathTakesItsLengthOverTheSpeedFromTheFirstStep) {
    const StraightCase cases[] = {{{0, 0, 4}, 2, 2}, {{0, 0, 3}, 4, 0.75f}, {{3, 0, 4}, 2.5f, 2}};
    for (const StraightCase& c : cases) {
        SCOPED_TRACE(c.seconds);
        // The agent is not put back between cases, so each one starts where the last flight ended.
        const glm::vec3 start = Position();
        const glm::vec3 destination = start + c.destination;
        brain.MoveAgent(destination, c.speed, 90);
        ASSERT_TRUE(navigator.flying);
        // The first step after a request only starts the clock and leaves the agent in place, so
        // time is measured from after it.
        Step();
        const float t0 = Now();
        EXPECT_EQ(Position(), start);
        RunUntil(t0, c.seconds / 2);
        EXPECT_LT(glm::distance(Position(), (start + destination) / 2.0f), 1e-4f);
        ASSERT_TRUE(FlyToEnd());
        EXPECT_FLOAT_EQ(Now() - t0, c.seconds);
        // The step that finds the time used up ends the flight without placing the agent on the
        // destination. The gap can be one frame of travel: at speed 4 and 1/16 s frames, 0.25.
        EXPECT_LT(glm::distance(Position(), destination), c.speed * kDt + 1e-4f)
            << "the last frame of travel is not flown";
    }
}

// angle is measured from the forward axis, which the agent faces at the start of each case. The
// turn lasts angle over rotationSpeed: 45 degrees at 180 a second is 0.25 s, or 4 frames.
struct TurnCase {
    glm::vec3 destination;
    float rotationSpeed;
    float angle;
};

TEST_F(FlightTest, TheTurnTowardTheDestinationTakesItsAngleOverTheRotationSpeed) {
    const TurnCase cases[] = {{{4, 0, 0}, 90, 90}, {{-4, 0, 0}, 45, 90}, {{4, 0, 4}, 180, 45}};
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(c.rotationSpeed);
        agent.node().SetPositionAndRotation(glm::vec3(0), glm::quat(1, 0, 0, 0));
        const float seconds = c.angle / c.rotationSpeed;
        // The slow flight outlasts the turn: 4 units at 0.5 take 8 s, while the longest turn takes
        // 2 s. Otherwise arrival could cut the turn short.
        brain.MoveAgent(c.destination, 0.5f, c.rotationSpeed);
        Step();
        const float t0 = Now();
        EXPECT_NEAR(YawTo(agent.node().forward(), engine::kForward), 0, 1e-3f)
            << "the turn starts at this step";
        RunUntil(t0, seconds / 2);
        EXPECT_NEAR(YawTo(agent.node().forward(), engine::kForward), c.angle / 2, 0.05f);
        RunUntil(t0, seconds - kDt);
        // Even the slowest case still has a frame's worth to go here, 45 / 16 or about 2.8
        // degrees, well above the limit of 0.5.
        EXPECT_GT(YawTo(agent.node().forward(), c.destination), 0.5f) << "not turned yet a frame early";
        Step();
        EXPECT_NEAR(YawTo(agent.node().forward(), c.destination), 0, 0.05f);
        navigator.SetPath(std::vector<glm::vec3>{});  // ends this flight
        Step();
    }
}

TEST_F(FlightTest, ProgressIsZeroBeforeAnyPathThenWaypointOverCountAndOneAfterArrival) {
    EXPECT_EQ(navigator.GetFlightProgress(), 0);
    for (int count : {2, 4}) {
        SCOPED_TRACE(count);
        std::vector<glm::vec3> path;
        for (int i = 0; i < count; ++i) {
            path.push_back(Position() + glm::vec3(0, 0, static_cast<float>(i)));
        }
        navigator.speed = 4;
        navigator.SetPath(path);
        EXPECT_EQ(navigator.GetFlightProgress(), 0);
        std::vector<float> seen;
        while (navigator.flying) {
            Step();
            // Records progress only when it changes. Four waypoints give 0.25, 0.5, 0.75 and 1,
            // and two give 0.5 and 1, so the last entry but one is the value on the final segment.
            if (seen.empty() || seen.back() != navigator.GetFlightProgress()) {
                seen.push_back(navigator.GetFlightProgress());
            }
        }
        ASSERT_GE(seen.size(), 2u);
        EXPECT_FLOAT_EQ(seen[seen.size() - 2], (count - 1.0f) / count) << "on the last segment";
        EXPECT_EQ(seen.back(), 1) << "after arrival";
        // The first step already makes waypoint 1 the goal, so the first value seen is 1 / count
        // and not 0.
        EXPECT_FLOAT_EQ(seen.front(), 1.0f / count);
    }
}

TEST_F(FlightTest, ANewPathDuringAFlightStartsFromTheAgentWithFreshTiming) {
    brain.MoveAgent(glm::vec3(0, 0, 8), 2, 90);
    Step();
    const float t0 = Now();
    RunUntil(t0, 1);
    const glm::vec3 here = Position();
    ASSERT_LT(glm::distance(here, glm::vec3(0, 0, 2)), 1e-4f);

    // The new leg is 3 long at speed 1, so it must take 3 s from its own first step. Time left
    // over from the old path would show as an early arrival.
    const glm::vec3 next = here + glm::vec3(3, 0, 0);
    brain.MoveAgent(next, 1, 90);
    EXPECT_EQ(navigator.GetFlightProgress(), 0) << "back to waypoint 0";
    Step();
    const float t1 = Now();
    EXPECT_EQ(Position(), here) << "waypoint 0 is where the agent was asked";
    // The path has two waypoints and the agent is now heading for the second, index 1, hence 1 /
    // 2.
    EXPECT_FLOAT_EQ(navigator.GetFlightProgress(), 0.5f);
    ASSERT_TRUE(FlyToEnd());
    EXPECT_FLOAT_EQ(Now() - t1, 3);
}

TEST_F(FlightTest, EachSegmentIsTimedFromTheStepThatReachesItsStart) {
    // Segments of 1 s at 1/16 s frames end exactly on a frame; the next one must still take its full second.
    navigator.speed = 1;
    navigator.SetPath(std::vector<glm::vec3>{{0, 0, 0}, {0, 0, 1}, {0, 0, 2}});
    Step();
    const float t0 = Now();
    // One second for the first segment and half of the second gives z = 1.5. A second segment
    // timed from the start of the path would already be over here.
    RunUntil(t0, 1.5f);
    EXPECT_LT(glm::distance(Position(), glm::vec3(0, 0, 1.5f)), 1e-4f);
    ASSERT_TRUE(FlyToEnd());
    EXPECT_FLOAT_EQ(Now() - t0, 2);
}

struct TurnPointCase {
    std::vector<glm::vec3> path;
    glm::vec3 firstTurnPoint;
};

TEST_F(FlightTest, TheFirstTurnFacesTheWaypointNearestHalfTheLengthWithHalvesGoingToEven) {
    // The index is half the number of waypoints, rounded to the nearest whole number with ties
    // going to the even one. Five waypoints give 2.5 and so index 2, 45 degrees from forward;
    // rounding up would pick index 3, at about 27 degrees. Cutting the fraction off would fail the
    // first case, where 1.5 must become 2.
    const TurnPointCase cases[] = {
        {{{0, 0, 0}, {0, 0, 4}, {4, 0, 4}}, {4, 0, 4}},                        // 1.5 → 2
        {{{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 2}, {1, 0, 3}}, {1, 0, 1}},  // 2.5 → 2
        {{{0, 0, 0}, {0, 0, 1}, {1, 0, 2}, {1, 0, 3}}, {1, 0, 2}},             // 2
    };
    for (const TurnPointCase& c : cases) {
        SCOPED_TRACE(c.path.size());
        agent.node().SetPositionAndRotation(glm::vec3(0), glm::quat(1, 0, 0, 0));
        // At this speed the agent hardly leaves the first waypoint, so the direction measured from
        // there still holds after two steps.
        navigator.speed = 0.1f;
        navigator.rotationSpeed = 9000;  // done within a frame
        navigator.SetPath(c.path);
        Step();
        // The first step starts the turn and the second finishes it, since 9000 degrees a second
        // is over 560 in one frame.
        Step();
        EXPECT_NEAR(YawTo(agent.node().forward(), c.firstTurnPoint - c.path.front()), 0, 0.05f);
    }
}

TEST_F(FlightTest, ASpeedThatIsNotPositiveHoversAtTheStartAndARotationSpeedThatIsNotPositiveNeverTurns) {
    for (const float rate : {0.0f, -1.0f}) {
        SCOPED_TRACE(rate);
        agent.node().SetPositionAndRotation(glm::vec3(0), glm::quat(1, 0, 0, 0));
        brain.MoveAgent(glm::vec3(2, 0, 2 + rate), rate, 90);
        for (int i = 0; i < 32; ++i) {
            Step();
            ASSERT_TRUE(Finite(Position()));
        }
        EXPECT_EQ(Position(), glm::vec3(0));
        // With no positive speed the travel time has no end, so the flight never completes by
        // itself; the next request replaces it.
        EXPECT_TRUE(navigator.flying);

        // The hovering agent was still turning at 90 degrees a second, so its rotation is put back
        // before the part that must not turn.
        agent.node().SetRotation(glm::quat(1, 0, 0, 0));
        brain.MoveAgent(glm::vec3(1, 0, 0), 4, rate);
        ASSERT_TRUE(FlyToEnd());
        EXPECT_TRUE(Finite(agent.node().forward()));
        EXPECT_NEAR(YawTo(agent.node().forward(), engine::kForward), 0, 1e-3f);
    }
}

TEST_F(FlightTest, ARepeatedWaypointCostsAFrameAndATurnPointAtTheAgentKeepsItsRotation) {
    navigator.speed = 4;
    // The first segment has no length, so its travel time is zero, and the position along it must
    // not come from dividing by that time.
    navigator.SetPath(std::vector<glm::vec3>{{0, 0, 0}, {0, 0, 0}, {1, 0, 0}});
    ASSERT_TRUE(FlyToEnd(1));

    // Four waypoints: the first turn faces waypoint 2, which is where the agent starts.
    const glm::vec3 here = Position();
    // Facing right, not forward, makes a rotation that was reset stand out from one that was kept.
    agent.node().SetEulerAngles({0, 90, 0});
    // Half of four waypoints is index 2, the agent's own position. The direction to it has no
    // length and cannot be turned into a rotation, so the agent has to keep the one it has.
    navigator.SetPath(
        std::vector<glm::vec3>{here, here + glm::vec3(0, 0, 1), here, here + glm::vec3(0, 0, 1)});
    Step();
    const float t0 = Now();
    RunUntil(t0, 0.4f);
    EXPECT_NEAR(YawTo(agent.node().forward(), engine::kRight), 0, 1e-3f);
    EXPECT_TRUE(Finite(agent.node().forward()));
}

}  // namespace
