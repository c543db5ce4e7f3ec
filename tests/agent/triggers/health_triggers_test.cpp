/*
 * Pins the comparisons that the three health triggers make against the brain's current health,
 * above all at their boundaries. A HealthCase row selects a trigger and a health value; the test
 * writes that value to the brain and calls Evaluate directly, so neither a state nor inversion
 * takes part. A second fixture checks the default threshold, the display names and a changed
 * threshold.
 */
#include "agent/triggers/health_triggers.h"

#include <gtest/gtest.h>

#include "agent/agent_arena.h"

namespace {

enum class Kind { Low, High, Alive };

struct HealthCase {
    const char* name;
    Kind kind;
    // The parameterised test never assigns the threshold, so these rows also depend on its
    // default.
    float health;  // threshold 50 for Low and High
    bool expected;
};

class HealthTriggerTest : public agent_test::AgentArena, public testing::WithParamInterface<HealthCase> {
protected:
    HealthTriggerTest() : AgentArena(agent_test::kLoneBrain) {}
    Mindrel::BaseTrigger& Make(Kind kind) {
        switch (kind) {
            case Kind::Low:
                return AddTrigger<Mindrel::LowHealthTrigger>();
            case Kind::High:
                return AddTrigger<Mindrel::HighHealthTrigger>();
            case Kind::Alive:
                // Leaves the switch for the return below it, so that every path of the function
                // returns a trigger.
                break;
        }
        return AddTrigger<Mindrel::IsAliveTrigger>();
    }
};

TEST_P(HealthTriggerTest, ComparesTheBrainsHealth) {
    const HealthCase& c = GetParam();
    Mindrel::BaseTrigger& trigger = Make(c.kind);
    // Set after the trigger exists: the answer must follow the health at evaluation time.
    brain->health = c.health;
    EXPECT_EQ(trigger.Evaluate(*brain), c.expected);
}

// At exactly 50 Low holds and High does not, so with equal thresholds the two never hold together.
// Alive needs health strictly above 0: 0.1 passes, 0 and -5 do not.
INSTANTIATE_TEST_SUITE_P(Cases, HealthTriggerTest,
                         testing::Values(HealthCase{"LowAtTheThreshold", Kind::Low, 50, true},
                                         HealthCase{"LowBelow", Kind::Low, 49.9f, true},
                                         HealthCase{"LowAbove", Kind::Low, 50.5f, false},
                                         HealthCase{"HighAtTheThreshold", Kind::High, 50, false},
                                         HealthCase{"HighAbove", Kind::High, 50.5f, true},
                                         HealthCase{"HighBelow", Kind::High, 10, false},
                                         HealthCase{"AliveAtZero", Kind::Alive, 0, false},
                                         HealthCase{"AliveJustAbove", Kind::Alive, 0.1f, true},
                                         HealthCase{"AliveBelowZero", Kind::Alive, -5, false}),
                         [](const testing::TestParamInfo<HealthCase>& info) { return info.param.name; });

class HealthTriggerBasics : public agent_test::AgentArena {
protected:
    HealthTriggerBasics() : AgentArena(agent_test::kLoneBrain) {}
};

TEST_F(HealthTriggerBasics, DefaultsAndNames) {
    auto& low = AddTrigger<Mindrel::LowHealthTrigger>();
    auto& high = AddTrigger<Mindrel::HighHealthTrigger>();
    auto& alive = AddTrigger<Mindrel::IsAliveTrigger>();
    EXPECT_EQ(low.healthThreshold, 50);
    EXPECT_EQ(low.GetDisplayName(), "Low Health");
    EXPECT_EQ(high.GetDisplayName(), "High Health");
    EXPECT_EQ(alive.GetDisplayName(), "Is Alive");
    // Raising the threshold on an existing trigger must affect its next evaluation; with the
    // default of 50, health 100 would not count as low.
    low.healthThreshold = 120;
    EXPECT_TRUE(low.Evaluate(*brain)) << "health 100 is at or below 120";
}

}  // namespace
