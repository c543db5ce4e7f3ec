/*
 * Checks how GroupTrigger and TriggerSkeleton answer through HandleEvaluate, with and without
 * inversion and with varying numbers of holding sub-triggers. A GroupCase row picks the outer
 * trigger and the sub-triggers to attach; the test builds that tree, runs Init once it is complete
 * and compares the answer. The brain's health is left at its starting value, so invertResult alone
 * decides which sub-triggers hold.
 */
#include "agent/triggers/group_triggers.h"

#include <gtest/gtest.h>

#include "agent/agent_arena.h"
#include "agent/triggers/health_triggers.h"

namespace {

enum class Kind { Group, Skeleton };

struct GroupCase {
    const char* name;
    Kind kind;
    bool inverted;
    int subTriggers;  // how many, of which the first `holding` hold
    int holding;
    bool expected;
};

class GroupTriggerTest : public agent_test::AgentArena, public testing::WithParamInterface<GroupCase> {
protected:
    GroupTriggerTest() : AgentArena(agent_test::kLoneBrain) {}
    Mindrel::BaseTrigger& Make(Kind kind) {
        if (kind == Kind::Group) {
            return AddTrigger<Mindrel::GroupTrigger>();
        }
        return AddTrigger<Mindrel::TriggerSkeleton>();
    }
};

TEST_P(GroupTriggerTest, OnlyTheSubTriggersDecide) {
    const GroupCase& c = GetParam();
    Mindrel::BaseTrigger& trigger = Make(c.kind);
    trigger.invertResult = c.inverted;
    for (int i = 0; i < c.subTriggers; ++i) {
        // Health 100 is alive: a sub-trigger that holds, or, inverted, one that does not.
        auto& sub = AddTrigger<Mindrel::IsAliveTrigger>();
        // With 2 sub-triggers and holding 1, i = 0 stays normal and holds, while i = 1 is inverted
        // and does not.
        sub.invertResult = i >= c.holding;
        trigger.AddSubTrigger(sub);
    }
    Init(trigger);
    // HandleEvaluate, not Evaluate, because the inversion of the outer trigger and of its
    // sub-triggers has to count.
    EXPECT_EQ(trigger.HandleEvaluate(*brain), c.expected);
}

// One holding sub-trigger out of two is enough for a group, and none gives false. An inverted
// group stays false even when a sub-trigger holds. The names become test names, so they must be
// unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Cases, GroupTriggerTest,
                         testing::Values(GroupCase{"GroupAlone", Kind::Group, false, 0, 0, true},
                                         GroupCase{"GroupInverted", Kind::Group, true, 0, 0, false},
                                         GroupCase{"GroupNoSubHolds", Kind::Group, false, 2, 0, false},
                                         GroupCase{"GroupOneSubHolds", Kind::Group, false, 2, 1, true},
                                         GroupCase{"GroupInvertedWithAHoldingSub", Kind::Group, true, 1, 1,
                                                   false},
                                         GroupCase{"SkeletonAlone", Kind::Skeleton, false, 0, 0, true},
                                         GroupCase{"SkeletonInverted", Kind::Skeleton, true, 0, 0, false},
                                         GroupCase{"SkeletonNoSubHolds", Kind::Skeleton, false, 1, 0, false},
                                         GroupCase{"SkeletonOneSubHolds", Kind::Skeleton, false, 1, 1, true}),
                         [](const testing::TestParamInfo<GroupCase>& info) { return info.param.name; });

// Separate from the parameterised fixture, so that the names are checked once and not once per
// row.
class GroupTriggerNames : public agent_test::AgentArena {
protected:
    GroupTriggerNames() : AgentArena(agent_test::kLoneBrain) {}
};

TEST_F(GroupTriggerNames, DisplayNames) {
    EXPECT_EQ(AddTrigger<Mindrel::GroupTrigger>().GetDisplayName(), "Group");
    EXPECT_EQ(AddTrigger<Mindrel::TriggerSkeleton>().GetDisplayName(), "Skeleton");
}

}  // namespace
