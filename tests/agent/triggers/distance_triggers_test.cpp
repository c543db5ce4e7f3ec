/*
 * Checks the triggers that compare the distance between the brain and the finder's objects with a
 * threshold, and how the results for several objects are combined into one. The negotiation mode
 * decides whether any or all objects must qualify; its Default value means Any for the within
 * trigger and All for the beyond trigger. Both comparisons are strict, so an object exactly at the
 * threshold is neither within nor beyond. The last test runs the whole path from a moving player
 * to a change of state.
 */
#include "agent/triggers/distance_triggers.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "agent/agent_arena.h"

namespace {

using Mindrel::BeyondDistanceTrigger;
using Mindrel::DistanceNegotiation;
using Mindrel::DistanceTrigger;
using Mindrel::WithinDistanceTrigger;

// The case table is built without an arena, so a case cannot hold a trigger; it names the kind,
// and Make adds the matching trigger once the fixture exists.
enum class Kind { Within, Beyond };

struct DistanceCase {
    const char* name;
    Kind kind;
    DistanceNegotiation mode;
    std::vector<float> squaredDistances;  // of the players from the brain, threshold 1
    bool expected;
};

class DistanceTriggerTest : public agent_test::AgentArena, public testing::WithParamInterface<DistanceCase> {
protected:
    DistanceTriggerTest() : AgentArena(agent_test::kLoneBrain) {}
    // Both kinds come back as their common base, so one test body can set the mode and evaluate
    // either of them.
    DistanceTrigger& Make(Kind kind) {
        if (kind == Kind::Within) {
            return AddTrigger<WithinDistanceTrigger>();
        }
        return AddTrigger<BeyondDistanceTrigger>();
    }
};

TEST_P(DistanceTriggerTest, CombinesThePlayersByMode) {
    const DistanceCase& c = GetParam();
    // The states object sits far from the brain: distances are measured from the brain's own node.
    statesObject->node().SetPosition({100, 0, 0});
    for (const float squared : c.squaredDistances) {
        // The root turns a table value into a position: 0.5 puts a player about 0.71 units away, 4
        // puts it 2 units away, and 1 lands exactly on the threshold.
        AddKnownPlayer({0, 0, std::sqrt(squared)});
    }
    DistanceTrigger& trigger = Make(c.kind);
    trigger.negotiationMode = c.mode;
    Init(trigger);
    EXPECT_EQ(trigger.Evaluate(*brain), c.expected);
}

// The near player is tried in first and last place, so a check that stopped at the first object
// would fail. Empty lists are settled by the kind and not by the mode: "all of none" would
// normally be true, yet within fails in each mode, and "any of none" would be false, yet beyond
// holds in each mode.
INSTANTIATE_TEST_SUITE_P(
    Cases, DistanceTriggerTest,
    testing::Values(
        DistanceCase{"WithinDefaultOneNear", Kind::Within, DistanceNegotiation::Default, {0.5f, 4}, true},
        DistanceCase{"WithinDefaultNearLast", Kind::Within, DistanceNegotiation::Default, {4, 0.5f}, true},
        DistanceCase{"BeyondDefaultOneNear", Kind::Beyond, DistanceNegotiation::Default, {0.5f, 4}, false},
        DistanceCase{"BeyondDefaultAllFar", Kind::Beyond, DistanceNegotiation::Default, {4, 9}, true},
        DistanceCase{"WithinAllOneFar", Kind::Within, DistanceNegotiation::All, {0.5f, 4}, false},
        DistanceCase{"WithinAllAllNear", Kind::Within, DistanceNegotiation::All, {0.5f, 0.25f}, true},
        DistanceCase{"BeyondAnyOneFar", Kind::Beyond, DistanceNegotiation::Any, {0.5f, 4}, true},
        DistanceCase{"BeyondAnyAllNear", Kind::Beyond, DistanceNegotiation::Any, {0.5f, 0.25f}, false},
        DistanceCase{"WithinAtThreshold", Kind::Within, DistanceNegotiation::Default, {1}, false},
        DistanceCase{"BeyondAtThreshold", Kind::Beyond, DistanceNegotiation::Default, {1}, false},
        DistanceCase{"WithinAnyAtThreshold", Kind::Within, DistanceNegotiation::Any, {1, 1}, false},
        DistanceCase{"BeyondAllAtThresholdAndFar", Kind::Beyond, DistanceNegotiation::All, {9, 1}, false},
        DistanceCase{"WithinEmptyDefault", Kind::Within, DistanceNegotiation::Default, {}, false},
        DistanceCase{"WithinEmptyAny", Kind::Within, DistanceNegotiation::Any, {}, false},
        DistanceCase{"WithinEmptyAll", Kind::Within, DistanceNegotiation::All, {}, false},
        DistanceCase{"BeyondEmptyDefault", Kind::Beyond, DistanceNegotiation::Default, {}, true},
        DistanceCase{"BeyondEmptyAny", Kind::Beyond, DistanceNegotiation::Any, {}, true},
        DistanceCase{"BeyondEmptyAll", Kind::Beyond, DistanceNegotiation::All, {}, true}),
    [](const testing::TestParamInfo<DistanceCase>& info) { return info.param.name; });

class DistanceTriggerBasics : public agent_test::AgentArena {
protected:
    DistanceTriggerBasics() : AgentArena(agent_test::kLoneBrain) {}
};

// GetNegotiationMode resolves Default into the mode that applies to the kind, while a mode set
// explicitly comes back unchanged. Reading the negotiationMode field directly would skip that
// step.
TEST_F(DistanceTriggerBasics, DefaultsAndNames) {
    auto& within = AddTrigger<WithinDistanceTrigger>();
    auto& beyond = AddTrigger<BeyondDistanceTrigger>();
    EXPECT_EQ(within.distanceThreshold, 1);
    EXPECT_EQ(within.GetNegotiationMode(), DistanceNegotiation::Any);
    EXPECT_EQ(beyond.GetNegotiationMode(), DistanceNegotiation::All);
    beyond.negotiationMode = DistanceNegotiation::Any;
    EXPECT_EQ(beyond.GetNegotiationMode(), DistanceNegotiation::Any);
    EXPECT_EQ(within.GetDisplayName(), "Within Distance");
    EXPECT_EQ(beyond.GetDisplayName(), "Beyond Distance");
}

TEST_F(DistanceTriggerBasics, FiresIntoItsTransitionWhenAPlayerComesNear) {
    auto& watch = AddState("Watch");
    auto& chase = AddState("Chase");
    auto& near = AddTrigger<WithinDistanceTrigger>();
    near.distanceThreshold = 2;
    near.transitionState = chase;
    // The trigger is attached before Watch is entered, and the test makes no Init call of its own;
    // starting the state has to prepare it.
    watch.triggers.emplace_back(near);
    engine::SceneObject& player = AddKnownPlayer({0, 0, 5});
    StartIn(watch);
    Frames(2);
    EXPECT_EQ(brain->currentState(), &watch);
    // Moving the node is all that changes: 5 units was outside the threshold of 2, and 1.5 is
    // inside. The distance is measured anew in the next frame, and that one frame is enough to
    // reach Chase.
    player.node().SetPosition({0, 0, 1.5f});
    Frames(1);
    EXPECT_EQ(brain->currentState(), &chase);
}

}  // namespace
