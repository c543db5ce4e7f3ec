/*
 * Pins down three kinds of stored data: variables that keep their value as text, the save ids
 * handed to components, and a brain's variable list and health. A variable's getters parse its
 * text on request and give false or zero for text they do not accept, so no error reaches the
 * caller. Save ids come from one shared counter, so the order of calls within a test decides the
 * numbers it sees.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "agent/agent_arena.h"
#include "agent/ai_component.h"
#include "agent/mindrel_variable.h"
#include "agent/mindrels.h"

namespace agent_test {
namespace {

using Mindrel::MindrelVariable;
using Mindrel::VarType;

TEST(MindrelVariableTest, DefaultsToATrueBooleanNamedMyVar) {
    const MindrelVariable variable;
    EXPECT_EQ(variable.name, "MyVar");
    EXPECT_TRUE(variable.IsBoolean());
    EXPECT_FALSE(variable.IsFloat());
    EXPECT_FALSE(variable.IsInteger());
    // The value is held as text whatever the type, so the default is the word and not a bool.
    EXPECT_EQ(variable.value, "True");
    EXPECT_TRUE(MindrelVariable("N", VarType::Integer, "3").IsInteger());
}

struct BoolCase {
    const char* text;
    bool value;
};

class BoolValue : public testing::TestWithParam<BoolCase> {};

// The text is compared as it stands, with case and spaces counting: "TRUE" and " true" are both
// false.
TEST_P(BoolValue, IsTrueOnlyForTwoSpellings) {
    EXPECT_EQ(MindrelVariable("B", VarType::Boolean, GetParam().text).GetBoolValue(), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Texts, BoolValue,
                         testing::Values(BoolCase{"true", true}, BoolCase{"True", true},
                                         BoolCase{"TRUE", false}, BoolCase{"1", false}, BoolCase{"", false},
                                         BoolCase{" true", false}, BoolCase{"False", false}));

// The two results are parsed separately from the same text, so one can be zero while the other is
// not.
struct NumberCase {
    const char* text;
    float asFloat;
    int asInt;
};

class NumberValue : public testing::TestWithParam<NumberCase> {};

TEST_P(NumberValue, ParsesTheWholeTextOrGivesZero) {
    // The variable is declared a float, yet GetIntValue parses it too: the getters go by the text
    // and not by the declared type.
    const MindrelVariable variable("N", VarType::Float, GetParam().text);
    EXPECT_EQ(variable.GetFloatValue(), GetParam().asFloat);
    EXPECT_EQ(variable.GetIntValue(), GetParam().asInt);
}

// "2.5" and "1e3" are not integers, so they give 0 and are not truncated to 2 or converted to
// 1000. Spaces around a number are accepted, but trailing letters and a second sign are not.
// "99999999999" is too large for an int and gives 0, while the float holds the nearest value.
INSTANTIATE_TEST_SUITE_P(Texts, NumberValue,
                         testing::Values(NumberCase{"2.5", 2.5f, 0}, NumberCase{"42", 42, 42},
                                         NumberCase{"-7", -7, -7}, NumberCase{"+3", 3, 3},
                                         NumberCase{" 4 ", 4, 4}, NumberCase{"1e3", 1000, 0},
                                         NumberCase{"abc", 0, 0}, NumberCase{"", 0, 0},
                                         NumberCase{"3x", 0, 0}, NumberCase{"+-1", 0, 0},
                                         NumberCase{"True", 0, 0},
                                         NumberCase{"99999999999", 99999999999.0f, 0}));

struct TextCase {
    float value;
    const char* text;
};

class FloatTextForm : public testing::TestWithParam<TextCase> {};

// Shortest refers to digits and not to characters: a third needs all of "0.33333334" to read back
// as the same float, and 1e7 is written "10000000" although "1e+07" would be shorter. 1e20 does
// take the exponent form.
TEST_P(FloatTextForm, IsTheShortestTextThatReadsBack) {
    const std::string text = Mindrel::FloatText(GetParam().value);
    EXPECT_EQ(text, GetParam().text);
    EXPECT_EQ(MindrelVariable("F", VarType::Float, text).GetFloatValue(), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Values, FloatTextForm,
                         testing::Values(TextCase{3, "3"}, TextCase{0.5f, "0.5"}, TextCase{0.1f, "0.1"},
                                         TextCase{-2, "-2"}, TextCase{1.0f / 3, "0.33333334"},
                                         TextCase{1e20f, "1e+20"}, TextCase{0, "0"},
                                         TextCase{100000, "100000"}, TextCase{1e7f, "10000000"},
                                         TextCase{-250000, "-250000"}));

class SaveIds : public testing_support::WorldTest {};

TEST_F(SaveIds, HandsOutIncreasingIdsThatExplicitOnesPushForward) {
    using Mindrel::SaveIdDistributor;
    // -1 asks for a fresh id, one above the last.
    EXPECT_EQ(SaveIdDistributor::GetId(-1), 1);
    EXPECT_EQ(SaveIdDistributor::GetId(-1), 2);
    EXPECT_EQ(SaveIdDistributor::GetId(7), 7);  // given ids come back unchanged
    SaveIdDistributor::SetId(10);
    EXPECT_EQ(SaveIdDistributor::GetId(-1), 11);
    // An id below the counter leaves it where it is, so ids already handed out are not given
    // again.
    SaveIdDistributor::SetId(5);
    EXPECT_EQ(SaveIdDistributor::currentId, 11);
}

TEST_F(SaveIds, ComponentsTakeAnIdOnceAndSettingOneReservesIt) {
    engine::SceneObject& object = scene->Create("Enemy");
    auto& brain = object.AddComponent<Mindrel::Mindrels>();
    auto& other = scene->Create("Other").AddComponent<Mindrel::Mindrels>();
    // A component holds -1 until it is first asked for its id; that call takes one from the
    // counter and stores it, so the second call gives the same.
    EXPECT_EQ(brain.saveId, -1);
    EXPECT_EQ(brain.GetSaveID(), 1);
    EXPECT_EQ(brain.GetSaveID(), 1);
    other.SetSaveID(20);
    // Setting 20 on another component moved the shared counter, so the next fresh id is 21 and not
    // 2.
    EXPECT_EQ(scene->Create("Third").AddComponent<Mindrel::Mindrels>().GetSaveID(), 21);
}

// The counter is static and the tests above push it past 1, so this passes only if it is reset
// along with the world.
TEST_F(SaveIds, TheCounterStartsAfreshForEachTest) {
    EXPECT_EQ(Mindrel::SaveIdDistributor::GetId(-1), 1);
}

class BrainVariables : public AgentArena {
protected:
    BrainVariables() : AgentArena(kLoneBrain) {}
};

TEST_F(BrainVariables, NamesComeInOrderAndHealthHasNoLimits) {
    brain->userVariables = {MindrelVariable("Alert", VarType::Boolean, "False"),
                            MindrelVariable("Ammo", VarType::Integer, "3")};
    EXPECT_EQ(brain->GetVariableNames(), (std::vector<std::string>{"Alert", "Ammo"}));
    brain->SetHealthValue(10);
    // 10 - 25 gives -15, and adding 500 gives 485: health is clamped neither at zero nor at a
    // maximum, so code that reads it must expect negative values.
    brain->SubtractHealthValue(25);
    EXPECT_EQ(brain->GetHealthValue(), -15);
    brain->AddHealthValue(500);
    EXPECT_EQ(brain->health, 485);
}

}  // namespace
}  // namespace agent_test
