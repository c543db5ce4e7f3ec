/*
 * Tests the helper's side of a call: the help state walks its agent over the baked floor to
 * `helpPoint` and goes on once it is nearer than `withinHelpPointDistance`, while CanHelp judges
 * from the brain's current state whether it may be called.
 */
#include <gtest/gtest.h>

#include "agent/agent_arena.h"

namespace agent_test {
namespace {

using Mindrel::HelpCondition;
using Mindrel::HelpState;

class HelpStateTest : public AgentArena {
protected:
    void SetUp() override {
        AddFloor({0, 0, 0}, {20, 1, 20});
        Bake();
        MakeEnemy({-6, 0, -6}, true);
        help = &AddState<HelpState>("Help");
        reached = &AddState("Reached");
        help->helpPointReachedState = reached;
        help->movementSpeed = 4;
    }

    HelpState* help = nullptr;
    PlainState* reached = nullptr;
};

TEST_F(HelpStateTest, WalksOverTheMeshToTheHelpPointAndGoesOnThere) {
    help->helpPoint = {4, 0, 2};
    Enter(*help);
    // The way is about 12.8 units, from offsets of 10 and 8, so it takes a little over 3 s at
    // speed 4.
    RunWhileIn(*help, 10);
    ASSERT_EQ(brain->currentState(), reached);
    EXPECT_LT(glm::distance(enemyPosition(), help->helpPoint), help->withinHelpPointDistance);
    EXPECT_EQ(brain->currentDestination(), help->helpPoint);
}

TEST_F(HelpStateTest, WithoutAStateForTheHelpPointItStaysThere) {
    help->helpPointReachedState = nullptr;
    help->helpPoint = enemyPosition();
    Enter(*help);
    Frames(5);
    EXPECT_EQ(brain->currentState(), help);
}

TEST_F(HelpStateTest, AReachThatIsNotPositiveIsNeverReached) {
    help->helpPoint = enemyPosition();  // standing on it
    for (const float reach : {0.0f, -1.0f}) {
        SCOPED_TRACE(reach);
        // The comparison is strict, so even a distance of 0 does not count as within a reach of 0.
        help->withinHelpPointDistance = reach;
        Enter(*help);
        Frames(3);
        EXPECT_EQ(brain->currentState(), help);
    }
}

TEST_F(HelpStateTest, CanHelpAlwaysOrInTheListedStatesByName) {
    Frames(1);  // in "Wait"
    EXPECT_TRUE(help->CanHelp(*brain));

    help->helpCondition = HelpCondition::WhenInSpecificStates;
    EXPECT_FALSE(help->CanHelp(*brain));  // an empty list never matches

    help->helpStates = {reached};
    EXPECT_FALSE(help->CanHelp(*brain));
    auto& namesake = AddState("Wait");  // another state of the same name
    help->helpStates = {reached, namesake};
    // The listed object is not the one the brain is in; the match rests on the name alone.
    EXPECT_TRUE(help->CanHelp(*brain));
}

}  // namespace
}  // namespace agent_test
