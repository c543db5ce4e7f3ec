/*
 * Checks how a brain picks one player from a list, by distance alone or by sight, and how it turns
 * its body toward a target. A sighted player must pass limits of range, angle and a clear line,
 * plus a random draw when fall-off is on. The searches measure from a body position cached once
 * per frame, so tests place their objects, run a frame and then search. Turning works the same
 * way: the target is handed over first and the body moves in the next frame.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "agent/agent_arena.h"
#include "agent/mindrels.h"
#include "engine/math.h"
#include "engine/physics/collider.h"

namespace agent_test {
namespace {

using NodeList = std::vector<engine::Ref<engine::Node>>;

class BrainSearch : public AgentArena {
protected:
    BrainSearch() : AgentArena(kLoneBrain) {}
    // Caches the body position the searches measure from.
    void CacheBodyPosition() { Frames(1); }
};

TEST_F(BrainSearch, ClosestPlayerKeepsTheFirstOfEqualDistances) {
    engine::SceneObject& left = AddPlayer({-3, 0, 4});
    engine::SceneObject& right = AddPlayer({3, 0, 4});
    engine::SceneObject& far = AddPlayer({0, 0, 9});
    CacheBodyPosition();
    float squareDistance = 0;
    // Left and right are both at 3² + 4² = 25, far at 81. The first of the equal pair wins, so the
    // order of the list matters. The distance handed back is squared: 25, not 5.
    EXPECT_EQ(brain->GetClosestPlayer({far.node(), left.node(), right.node()}, squareDistance), &left.node());
    EXPECT_FLOAT_EQ(squareDistance, 25);
    EXPECT_EQ(brain->GetClosestPlayer({right.node(), left.node()}), &right.node());
}

TEST_F(BrainSearch, ClosestPlayerWithinSightKeepsTheLastOfEqualDistances) {
    engine::SceneObject& left = AddPlayer({-3, 0, 4});
    engine::SceneObject& right = AddPlayer({3, 0, 4});
    CacheBodyPosition();
    float squareDistance = 0;
    // The tie goes the other way here than in GetClosestPlayer: a later player at the same
    // distance replaces the earlier one. Code that uses both searches on one list can therefore
    // get two different players.
    EXPECT_EQ(brain->GetClosestPlayerWithinSight({left.node(), right.node()}, squareDistance), &right.node());
    EXPECT_FLOAT_EQ(squareDistance, 25);
    EXPECT_EQ(brain->GetClosestPlayerWithinSight({right.node(), left.node()}), &left.node());
}

TEST_F(BrainSearch, EmptyListsFindNothingAtInfiniteDistance) {
    // Both start at 0, so the infinity found below must have been written by the searches even
    // though they had no player to measure.
    float closest = 0;
    float seen = 0;
    EXPECT_EQ(brain->GetClosestPlayer({}, closest), nullptr);
    EXPECT_EQ(brain->GetClosestPlayerWithinSight({}, seen), nullptr);
    EXPECT_EQ(closest, std::numeric_limits<float>::infinity());
    EXPECT_EQ(seen, std::numeric_limits<float>::infinity());
}

TEST_F(BrainSearch, DistancesAreMeasuredFromThisFramesBodyPosition) {
    engine::SceneObject& near = AddPlayer({0, 0, 2});
    engine::SceneObject& far = AddPlayer({0, 0, 8});
    CacheBodyPosition();
    enemy->node().SetPosition({0, 0, 10});  // moved after the frame cached it
    // From the cached z = 0 the players are 2 and 8 away, so near still wins. Once the next frame
    // caches z = 10 they are 8 and 2 away, and far wins.
    EXPECT_EQ(brain->GetClosestPlayer({near.node(), far.node()}), &near.node());
    CacheBodyPosition();
    EXPECT_EQ(brain->GetClosestPlayer({near.node(), far.node()}), &far.node());
}

struct RangeCase {
    const char* label;
    glm::vec3 player;
    bool seen;
};

class SightRange : public BrainSearch, public testing::WithParamInterface<RangeCase> {};

// The range counts from the body, not from the eye 1.5 above it: measured from the eye, the player
// at 9.99 would be about 10.1 away and out of sight. A player at exactly 10 is not seen, while one
// at distance 0 is.
TEST_P(SightRange, IsStrictAtTheSightDistance) {
    brain->sightDistance = 10;
    engine::SceneObject& player = AddPlayer(GetParam().player);
    CacheBodyPosition();
    EXPECT_EQ(brain->GetClosestPlayerWithinSight({player.node()}) != nullptr, GetParam().seen);
}

INSTANTIATE_TEST_SUITE_P(Cases, SightRange,
                         testing::Values(RangeCase{"inside", {0, 0, 9.99f}, true},
                                         RangeCase{"exactly_at_range", {0, 0, 10}, false},
                                         RangeCase{"beyond", {0, 0, 10.01f}, false},
                                         RangeCase{"at_the_body", {0, 0, 0}, true}),
                         [](const auto& info) { return std::string(info.param.label); });

struct AngleCase {
    const char* label;
    float fovScale;  // sightFOV = 2 × the player's angle × this
    bool seen;
};

class SightAngle : public BrainSearch, public testing::WithParamInterface<AngleCase> {};

TEST_P(SightAngle, IsStrictAtHalfTheFieldOfView) {
    engine::SceneObject& player = AddPlayer({4, 0, 6});
    // The body stands at the origin, so the player's position is also the direction to it. The
    // angle is about 33.7°, which makes a field of view of about 67.4° the limit. Taking it from
    // the engine's own function instead of a typed number lets the 'exactly_half' case hit the
    // limit itself, where the player is not seen.
    const float angle = engine::AngleDegrees(player.node().position(), brain->sightTransform->forward());
    brain->sightFOV = 2 * angle * GetParam().fovScale;
    CacheBodyPosition();
    EXPECT_EQ(brain->GetClosestPlayerWithinSight({player.node()}) != nullptr, GetParam().seen);
}

INSTANTIATE_TEST_SUITE_P(Cases, SightAngle,
                         testing::Values(AngleCase{"wider", 1.001f, true},
                                         AngleCase{"exactly_half", 1, false},
                                         AngleCase{"narrower", 0.999f, false}),
                         [](const auto& info) { return std::string(info.param.label); });

struct LineCase {
    const char* label;
    enum Blocker { None, Body, Wall, PlayersOwnCollider } blocker;
    bool seen;
};

class SightLine : public BrainSearch, public testing::WithParamInterface<LineCase> {};

TEST_P(SightLine, CountsOnlyOtherObjectsAsBlocking) {
    // The eye stands behind the body, so the sight line crosses the body's own collider.
    engine::SceneObject& eye = scene->Create("Eye");
    eye.node().SetPosition({0, 1, -3});
    engine::SceneObject& player = AddPlayer({0, 1, 6});
    switch (GetParam().blocker) {
        case LineCase::Body:
            // Centred at height 1, so that the box lies on the sight line, which runs at that
            // height from z = -3 to z = 6.
            enemy->AddComponent<engine::BoxCollider>().center = {0, 1, 0};
            break;
        case LineCase::Wall:
            AddWall({0, 1, 3}, {4, 4, 0.5f});
            break;
        case LineCase::PlayersOwnCollider:
            player.AddComponent<engine::BoxCollider>();
            break;
        case LineCase::None:
            break;
    }
    CacheBodyPosition();
    // The eye passed here replaces the brain's own as the start of the line; fall-off is off, so
    // no random draw can hide the player.
    EXPECT_EQ(brain->GetClosestPlayerWithinSight({player.node()}, false, &eye.node()) != nullptr,
              GetParam().seen);
}

INSTANTIATE_TEST_SUITE_P(Cases, SightLine,
                         testing::Values(LineCase{"clear", LineCase::None, true},
                                         LineCase{"own_body", LineCase::Body, true},
                                         LineCase{"wall", LineCase::Wall, false},
                                         LineCase{"players_collider", LineCase::PlayersOwnCollider, true}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(BrainSearch, RaycastLayersDecideWhatBlocksTheSightLine) {
    engine::SceneObject& player = AddPlayer({0, 1.5f, 6});
    AddWall({0, 1.5f, 3}, {4, 4, 0.5f}, "Glass").SetLayer(5);
    CacheBodyPosition();
    EXPECT_EQ(brain->GetClosestPlayerWithinSight({player.node()}), nullptr);
    // Every bit but the fifth: the wall on layer 5 no longer counts, and the player behind it
    // comes into view.
    brain->raycastLayers = ~(1 << 5);
    EXPECT_EQ(brain->GetClosestPlayerWithinSight({player.node()}), &player.node());
}

TEST_F(BrainSearch, ACloserPlayerBehindAWallLeavesTheFartherVisibleOne) {
    engine::SceneObject& hidden = AddPlayer({0, 1.5f, 4});
    engine::SceneObject& visible = AddPlayer({6, 1.5f, 6});
    // The wall is 2 wide about x = 0, so it covers the player straight ahead. The line to the
    // other player has reached x = 2 by the wall's z = 2 and passes beside it. A hidden player
    // must not end the search, however close it is.
    AddWall({0, 1.5f, 2}, {2, 4, 0.5f});
    CacheBodyPosition();
    EXPECT_EQ(brain->GetClosestPlayerWithinSight({hidden.node(), visible.node()}), &visible.node());
}

struct FalloffCase {
    const char* label;
    glm::vec3 player;
    bool includeSightFalloff;
    bool useSightFalloff;
    float draw;
    bool seen;
    bool drawUsed;
};

class SightFalloff : public BrainSearch, public testing::WithParamInterface<FalloffCase> {};

TEST_P(SightFalloff, DrawsOnlyForPlayersInRangeAndViewWhenBothFlagsAllowIt) {
    // sightFOV 180: a player 45° off the eye's forward has a fall-off of 0.5.
    const FalloffCase& c = GetParam();
    brain->useSightFalloff = c.useSightFalloff;
    engine::SceneObject& player = AddPlayer(c.player);
    CacheBodyPosition();
    // The second number is a marker. If the search drew, it took the case's number and the next
    // value is 0.25; if not, the case's number is still first in the queue. No case draws 0.25
    // itself, so the two cannot be confused.
    world.random().Queue({c.draw, 0.25f});
    EXPECT_EQ(brain->GetClosestPlayerWithinSight({player.node()}, c.includeSightFalloff, nullptr) != nullptr,
              c.seen);
    EXPECT_EQ(world.random().Value(), c.drawUsed ? 0.25f : c.draw);
}

// At a fall-off of 0.5 a draw of 0.4 misses the player and 0.6 sees it, so a higher draw favours
// seeing. Straight ahead even a draw of 0 sees. With either flag off, the player at the edge is
// seen without a draw.
INSTANTIATE_TEST_SUITE_P(
    Cases, SightFalloff,
    testing::Values(FalloffCase{"straight_ahead_lowest_draw", {0, 0, 5}, true, true, 0.0f, true, true},
                    FalloffCase{"edge_draw_below_falloff", {5, 0, 5}, true, true, 0.4f, false, true},
                    FalloffCase{"edge_draw_above_falloff", {5, 0, 5}, true, true, 0.6f, true, true},
                    FalloffCase{"not_asked_for", {5, 0, 5}, false, true, 0.0f, true, false},
                    FalloffCase{"brain_disallows", {5, 0, 5}, true, false, 0.0f, true, false},
                    FalloffCase{"out_of_range_no_draw", {0, 0, 60}, true, true, 0.0f, false, false}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(BrainSearch, EmptySearchEntriesAreSkippedWithOneWarning) {
    engine::SceneObject& player = AddPlayer({0, 0, 3});
    CacheBodyPosition();
    const NodeList players{engine::Ref<engine::Node>(), player.node()};
    EXPECT_EQ(brain->GetClosestPlayer(players), &player.node());
    EXPECT_EQ(brain->GetClosestPlayerWithinSight(players), &player.node());
    // One warning for the two searches together, not one for each.
    EXPECT_EQ(world.log().Count(engine::LogLevel::Warning), 1u);
}

TEST_F(BrainSearch, EyePositionAndDirectionPreferTheOverrideThenTheEyeThenTheBody) {
    enemy->node().SetPosition({1, 0, 1});
    engine::SceneObject& other = scene->Create("Other");
    other.node().SetPosition({5, 5, 5});
    other.node().SetEulerAngles({0, 90, 0});
    // No frame has run since the body moved, so the eye's position is read live, unlike the body
    // position used by the searches: (1, 0, 1) plus the eye's height of 1.5.
    EXPECT_EQ(brain->GetSightPosition(), glm::vec3(1, 1.5f, 1));
    EXPECT_EQ(brain->GetSightPosition(&other.node()), glm::vec3(5, 5, 5));
    EXPECT_NEAR(glm::distance(brain->GetSightDirection(&other.node()), glm::vec3(1, 0, 0)), 0, 1e-5f);

    scene->Destroy(brain->sightTransform->object());
    Frames(1);
    // With the eye gone, the body's position plus this offset takes over: (1, 0, 1) + (0, 2, 0) =
    // (1, 2, 1). The offset lies on the axis of the half turn below, so that turn cannot change
    // the point, only the direction.
    brain->eyePosition = {0, 2, 0};
    enemy->node().SetEulerAngles({0, 180, 0});
    EXPECT_NEAR(glm::distance(brain->GetSightPosition(), glm::vec3(1, 2, 1)), 0, 1e-5f);
    EXPECT_NEAR(glm::distance(brain->GetSightDirection(), glm::vec3(0, 0, -1)), 0, 1e-5f);
}

// ---- The turning step ----

class FacingState : public ProbeState {
public:
    // The turning tests need a current state that answers true here; the brain then turns the body
    // toward the target it was given.
    bool RotatesTowardTarget() override { return true; }
};

class Turning : public BrainSearch {
protected:
    // The state is entered by code and initialState stays unset, so the first frame logs the
    // start's warning, which the counts below include.
    Turning() {
        auto& state = AddState<FacingState>("Face");
        brain->ChangeActiveState(&state);
    }
};

TEST_F(Turning, FacesTheTargetAtOnceAboutTheVerticalAxis) {
    engine::SceneObject& target = AddPlayer({5, 3, 0});
    brain->RotateAgent(&target.node(), 1);
    Frames(1);
    // The target is 3 higher than the body, yet the new forward has no upward part: height is
    // dropped, so the body does not tilt.
    EXPECT_NEAR(glm::distance(enemy->node().forward(), glm::vec3(1, 0, 0)), 0, 1e-5f);
    EXPECT_FLOAT_EQ(enemy->node().position().y, 0);
}

TEST_F(Turning, ATargetBehindAnObstacleIsLostWithAWarningAndTheLastPointKept) {
    engine::SceneObject& target = AddPlayer({0, 1.5f, -5});
    AddWall({3, 1.5f, 0}, {1, 1, 1}, "Crate");
    brain->RotateAgent(&target.node(), 1);
    Frames(1);
    EXPECT_NEAR(glm::distance(enemy->node().forward(), glm::vec3(0, 0, -1)), 0, 1e-5f);

    target.node().SetPosition({6, 1.5f, 0});  // behind the crate now
    // RotateAgent is not called again: the brain keeps the target between frames and checks the
    // line to it anew, which is how it finds the crate.
    Frames(1);
    EXPECT_TRUE(
        world.log().Contains(engine::LogLevel::Warning,
                             "Can't rotate toward target. The object 'Crate' is in the way of 'Player'."));
    // Forgotten, so later frames say nothing more and the body keeps facing the last point.
    Frames(2);
    EXPECT_EQ(world.log().Count(engine::LogLevel::Warning), 2u);  // and the start's, of no initial state
    EXPECT_TRUE(world.log().Contains(engine::LogLevel::Warning, agent_test::kNoInitialState));
    EXPECT_NEAR(glm::distance(enemy->node().forward(), glm::vec3(0, 0, -1)), 0, 1e-5f);
}

TEST_F(Turning, TheWarningIsSilencedWithoutDebugMessages) {
    brain->showDebugMessages = false;
    engine::SceneObject& target = AddPlayer({6, 1.5f, 0});
    AddWall({3, 1.5f, 0}, {1, 1, 1}, "Crate");
    brain->RotateAgent(&target.node(), 1);
    Frames(1);
    // The flag silences the warning about the crate but not the one at the start. The assertion
    // also guards the access to the first line below.
    ASSERT_EQ(world.log().Lines().size(), 1u);
    EXPECT_EQ(world.log().Lines()[0].text, agent_test::kNoInitialState);
}

}  // namespace
}  // namespace agent_test
