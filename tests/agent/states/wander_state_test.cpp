#include <gtest/gtest.h>

#include "agent/agent_arena.h"

namespace agent_test {
namespace {

using Mindrel::WanderState;

constexpr int kFloorLayer = 8;

// The agent stands at the origin facing +Z with its eye 1.5 units up; a ray searching d units ahead with
// no sideways part meets the floor 1.5 × d ahead.
class WanderStateTest : public AgentArena {
protected:
    void MakeWanderer(bool withNavigationAgent) {
        AddFloor({0, 0, 0}, {60, 1, 60}, kFloorLayer);
        if (withNavigationAgent) {
            Bake();
        }
        MakeEnemy({0, 0, 0}, withNavigationAgent);
        wander = &AddState<WanderState>("Wander");
        wander->floorLayers = 1 << kFloorLayer;
        wander->anchorPoint = enemy->node();
        wander->maxDistanceFromAnchor = 100;
        Frames(1);
    }
    // The next `count` sideways draws are 0 (straight ahead).
    void StraightAhead(int count) {
        for (int i = 0; i < count; ++i) {
            world.random().Queue({0.5f});
        }
    }
    glm::vec3 DrawnTarget() const { return DrawnPoint(*wander); }

    WanderState* wander = nullptr;
};

struct SearchCase {
    const char* label;
    float maxDistance;
    glm::vec3 expected;
};

class WanderSearch : public WanderStateTest, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(WanderSearch, SearchesFiveThenThreeThenOneUnitAheadWithinTheAnchorDistance) {
    MakeWanderer(false);
    wander->maxDistanceFromAnchor = GetParam().maxDistance;
    StraightAhead(30);
    brain->ChangeActiveState(wander);
    EXPECT_NEAR(glm::distance(DrawnTarget(), GetParam().expected), 0, 1e-3);
}

// Each refused floor point turns the search by 90 degrees: after 10 refusals it looks backwards, after 20
// ahead again.
INSTANTIATE_TEST_SUITE_P(Distances, WanderSearch,
                         ::testing::Values(SearchCase{"Five", 8, {0, 0, 7.5f}},
                                           SearchCase{"Three", 5, {0, 0, -4.5f}},
                                           SearchCase{"One", 2, {0, 0, 1.5f}}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(WanderStateTest, WithoutFloorLayersNoPointIsAcceptedAndItLooksElsewhereNextTime) {
    MakeWanderer(false);
    wander->floorLayers = 0;
    brain->ChangeActiveState(wander);
    EXPECT_EQ(DrawnTarget(), statesObject->node().position());
    EXPECT_NEAR(std::abs(statesObject->node().forward().x), 1, 1e-4);  // turned by 90 degrees
}

TEST_F(WanderStateTest, AStuckAgentGetsANewTargetAtTheSecondStillTest) {
    MakeWanderer(false);  // no navigation agent: it never moves
    StraightAhead(2);     // the search, then the entry's animation draw
    brain->ChangeActiveState(wander);
    ASSERT_NEAR(glm::distance(DrawnTarget(), glm::vec3(0, 0, 7.5f)), 0, 1e-3);
    world.random().Queue({0.75f});  // the next search goes 5 units to the right as well

    world.RunFor(1.5f, kFrame);  // the first still test only records the distance
    EXPECT_NEAR(glm::distance(brain->currentDestination(), glm::vec3(0, 0, 7.5f)), 0, 1e-3);
    world.RunFor(0.6f, kFrame);  // the second one, a second later, finds it stuck
    EXPECT_NEAR(glm::distance(DrawnTarget(), glm::vec3(7.5f, 0, 7.5f)), 0, 1e-3);
}

TEST_F(WanderStateTest, WalksToItsFloorPointAndPicksTheNextThere) {
    MakeWanderer(true);
    wander->movementSpeed = 5;
    StraightAhead(10);
    brain->ChangeActiveState(wander);
    const glm::vec3 first = DrawnTarget();
    const float eyeHeight = enemyPosition().y + 1.5f;  // the mesh lifts the agent a little
    ASSERT_NEAR(glm::distance(first, glm::vec3(0, 0, 5 * eyeHeight)), 0, 1e-3);
    int frames = 0;
    while (DrawnTarget() == first && frames++ < 600) {
        Frames(1);
    }
    EXPECT_LT(glm::distance(enemyPosition(), first), 1.2f);
    EXPECT_NE(DrawnTarget(), first);
}

TEST_F(WanderStateTest, WithoutAnAnchorItWandersWithoutALimitAndSaysSo) {
    MakeWanderer(false);
    wander->anchorPoint = nullptr;
    wander->maxDistanceFromAnchor = 0;
    StraightAhead(10);
    brain->ChangeActiveState(wander);
    EXPECT_NEAR(glm::distance(DrawnTarget(), glm::vec3(0, 0, 7.5f)), 0, 1e-3);
    EXPECT_TRUE(world.log().Contains(
        engine::LogLevel::Warning,
        "The variable 'anchorPoint' is unassigned for the 'WanderState' state on Enemy; it wanders without a "
        "distance limit"));
}

}  // namespace
}  // namespace agent_test
