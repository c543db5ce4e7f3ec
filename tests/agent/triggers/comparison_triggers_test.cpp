/*
 * Checks four triggers whose condition is a direct comparison: the number of objects the finder
 * yields, a user variable of the brain, the brain's current state, and the layers of tagged
 * objects against the brain's layer. The first two run through case tables, the others through a
 * sequence of changes to one trigger. Evaluate is called directly, so neither inversion nor
 * transitions take part. Input that cannot be compared, such as an unknown enum value or an index
 * outside the list, must give false.
 */
#include "agent/triggers/comparison_triggers.h"

#include <string>

#include <gtest/gtest.h>

#include "agent/agent_arena.h"

namespace {

using Mindrel::CheckVariableTrigger;
using Mindrel::ItemCountTrigger;
using Mindrel::MindrelVariable;
using Mindrel::VarType;

using ItemCondition = ItemCountTrigger::ComparisonCondition;
using VariableCondition = CheckVariableTrigger::CheckCondition;

// Read a case as "players condition itemCount": players is how many the scene really holds,
// itemCount the number set on the trigger. LessThan with itemCount 1 and no players means 0 < 1
// and holds.
struct CountCase {
    const char* name;
    ItemCondition condition;
    int itemCount;
    int players;
    bool expected;
};

class ItemCountTest : public agent_test::AgentArena, public testing::WithParamInterface<CountCase> {
protected:
    ItemCountTest() : AgentArena(agent_test::kLoneBrain) {}
};

TEST_P(ItemCountTest, ComparesHowManyTheFinderYields) {
    const CountCase& c = GetParam();
    // The players are in place before Init. They stand at different distances, which must make no
    // difference to the count.
    for (int i = 0; i < c.players; ++i) {
        AddKnownPlayer({0, 0, static_cast<float>(i)});
    }
    auto& trigger = AddTrigger<ItemCountTrigger>();
    trigger.comparisonCondition = c.condition;
    trigger.itemCount = c.itemCount;
    Init(trigger);
    // CheckCount can be called without a brain and has to give the same answer as Evaluate.
    EXPECT_EQ(trigger.CheckCount(), c.expected);
    EXPECT_EQ(trigger.Evaluate(*brain), c.expected);
}

// Less and greater are strict, so a count equal to itemCount fails both. The unknown condition is
// tried with 0 players against 1, where LessThan would hold; falling back to that default would
// therefore be noticed.
INSTANTIATE_TEST_SUITE_P(
    Cases, ItemCountTest,
    testing::Values(CountCase{"DefaultsHoldWithNone", ItemCondition::LessThan, 1, 0, true},
                    CountCase{"DefaultsFailWithOne", ItemCondition::LessThan, 1, 1, false},
                    CountCase{"GreaterThanHolds", ItemCondition::GreaterThan, 1, 2, true},
                    CountCase{"GreaterThanAtTheCount", ItemCondition::GreaterThan, 1, 1, false},
                    CountCase{"EqualToHolds", ItemCondition::EqualTo, 2, 2, true},
                    CountCase{"EqualToFails", ItemCondition::EqualTo, 2, 1, false},
                    CountCase{"UnknownConditionNeverHolds", static_cast<ItemCondition>(7), 1, 0, false}),
    [](const testing::TestParamInfo<CountCase>& info) { return info.param.name; });

// The value is kept as text and read according to varType. Number types are compared with
// numValue, a Boolean with boolValue; the field that does not apply is filled in but must not
// affect the result.
struct VariableCase {
    const char* name;
    VarType varType;
    std::string value;
    VariableCondition condition;
    int numValue;
    bool boolValue;
    bool expected;
};

class CheckVariableTest : public agent_test::AgentArena, public testing::WithParamInterface<VariableCase> {
protected:
    CheckVariableTest() : AgentArena(agent_test::kLoneBrain) {}
};

TEST_P(CheckVariableTest, ComparesByTheVariablesType) {
    const VariableCase& c = GetParam();
    // The tested variable stands second, behind one of another value, so a trigger that ignored
    // varIndex would read the wrong entry.
    brain->userVariables = {MindrelVariable("Other", VarType::Boolean, "True"),
                            MindrelVariable("Tested", c.varType, c.value)};
    auto& trigger = AddTrigger<CheckVariableTrigger>();
    trigger.varIndex = 1;
    trigger.checkCondition = c.condition;
    trigger.numValue = c.numValue;
    trigger.boolValue = c.boolValue;
    EXPECT_EQ(trigger.Evaluate(*brain), c.expected);
}

// Text that is no number reads as 0, so "abc" equals 0. Floats are compared without tolerance:
// 3.0001 is not 3. "True" and "true" read as true but "TRUE" as false, which is why it matches a
// boolValue of false. The unknown type gets a value that would match as a number and as a Boolean
// alike, and the unknown condition compares 1 with 1, so neither can pass by falling back to
// equality.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckVariableTest,
    testing::Values(
        VariableCase{"IntegerEqual", VarType::Integer, "3", VariableCondition::EqualTo, 3, false, true},
        VariableCase{"IntegerLess", VarType::Integer, "3", VariableCondition::LessThan, 3, false, false},
        VariableCase{"IntegerGreater", VarType::Integer, "4", VariableCondition::GreaterThan, 3, false, true},
        // Integers are compared through their number form: 2.5 stays 2.5.
        VariableCase{"IntegerTextWithAFraction", VarType::Integer, "2.5", VariableCondition::GreaterThan, 2,
                     false, true},
        VariableCase{"FloatLess", VarType::Float, "2.5", VariableCondition::LessThan, 3, false, true},
        VariableCase{"FloatEqualIsExact", VarType::Float, "3.0001", VariableCondition::EqualTo, 3, false,
                     false},
        VariableCase{"FloatUnparsableReadsZero", VarType::Float, "abc", VariableCondition::EqualTo, 0, false,
                     true},
        VariableCase{"BooleanTrueAgainstFalse", VarType::Boolean, "True", VariableCondition::LessThan, 1,
                     false, false},
        VariableCase{"BooleanTrueAgainstTrue", VarType::Boolean, "true", VariableCondition::EqualTo, 0, true,
                     true},
        VariableCase{"BooleanUpperCaseIsFalse", VarType::Boolean, "TRUE", VariableCondition::EqualTo, 1,
                     false, true},
        VariableCase{"UnknownTypeNeverHolds", static_cast<VarType>(3), "1", VariableCondition::EqualTo, 1,
                     true, false},
        VariableCase{"UnknownConditionNeverHolds", VarType::Float, "1", static_cast<VariableCondition>(9), 1,
                     false, false}),
    [](const testing::TestParamInfo<VariableCase>& info) { return info.param.name; });

class ComparisonTriggerTest : public agent_test::AgentArena {
protected:
    ComparisonTriggerTest() : AgentArena(agent_test::kLoneBrain) {}
};

TEST_F(ComparisonTriggerTest, AVariableIndexOutsideTheListNeverHolds) {
    brain->userVariables = {MindrelVariable("Count", VarType::Integer, "0")};
    auto& trigger = AddTrigger<CheckVariableTrigger>();
    // This first check shows that the trigger holds with its default settings, so the failures
    // below come from the index alone. The list has one entry, which makes 1 the first index past
    // its end.
    EXPECT_TRUE(trigger.Evaluate(*brain)) << "0 < 1 at index 0";
    for (const int index : {-1, 1, 100}) {
        trigger.varIndex = index;
        EXPECT_FALSE(trigger.Evaluate(*brain)) << index;
    }
}

// The states are compared by identity, and empty equals empty: with nothing to check and no state
// running the trigger holds. Once Idle runs, an empty checkState is a mismatch and not a wildcard.
TEST_F(ComparisonTriggerTest, CurrentStateComparesTheBrainsState) {
    auto& trigger = AddTrigger<Mindrel::CurrentStateTrigger>();
    auto& idle = AddState("Idle");
    auto& other = AddState("Other");
    EXPECT_TRUE(trigger.Evaluate(*brain)) << "no state to check and no current state";
    trigger.checkState = idle;
    EXPECT_FALSE(trigger.Evaluate(*brain));
    StartIn(idle);
    EXPECT_TRUE(trigger.Evaluate(*brain));
    trigger.checkState = other;
    EXPECT_FALSE(trigger.Evaluate(*brain));
    trigger.checkState = nullptr;
    EXPECT_FALSE(trigger.Evaluate(*brain));
    EXPECT_EQ(trigger.GetDisplayName(), "Current State");
}

// One object on the brain's layer is enough: with players on layers 3 and 0, the brain matches on
// 0 and on 3 but not on 5. Layers are read at evaluation, so changing the enemy's layer takes
// effect without another Init.
TEST_F(ComparisonTriggerTest, InSameLayerLooksForATaggedObjectOnTheBrainsLayer) {
    auto& trigger = AddTrigger<Mindrel::InSameLayerTrigger>();
    Init(trigger);
    EXPECT_FALSE(trigger.Evaluate(*brain)) << "no tagged objects";
    AddKnownPlayer({0, 0, 3}).SetLayer(3);
    EXPECT_FALSE(trigger.Evaluate(*brain));
    AddKnownPlayer({0, 0, 4}).SetLayer(0);
    EXPECT_TRUE(trigger.Evaluate(*brain));
    enemy->SetLayer(3);
    EXPECT_TRUE(trigger.Evaluate(*brain));
    enemy->SetLayer(5);
    EXPECT_FALSE(trigger.Evaluate(*brain));
    EXPECT_EQ(trigger.GetDisplayName(), "In Same Layer");
}

}  // namespace
