/*
 * Checks the weighted choice of a next state by replacing the random source with queued draws. The
 * fixture attaches the trigger to a start state; RunWithDraw queues a draw, starts the brain and
 * returns the name of the state it ends in. Choices run down from the top of the 0 to 1 range in
 * list order, and whatever the weights leave over goes to transitionState, here "Fallback".
 */
#include "agent/triggers/random_state_trigger.h"

#include <vector>

#include <gtest/gtest.h>

#include "agent/agent_arena.h"

namespace {

using agent_test::PlainState;
using Mindrel::GoToRandomStateTrigger;

constexpr const char* kNoStatesWarning =
    "The 'Go To Random State Trigger' requires at least 1 possible state!";

struct ChoiceCase {
    const char* name;
    std::vector<float> weights;  // one state per weight, named "0", "1", ...
    float draw;
    const char* expected;
};

// Plays no animation on entry, so that its entry takes no random draw before the trigger's.
class QuietState : public PlainState {
public:
    bool playAnimation() const override { return false; }
};

class RandomStateTest : public agent_test::AgentArena {
protected:
    RandomStateTest() : AgentArena(agent_test::kLoneBrain) {
        // Only the start state has to be quiet: the others are entered after the trigger has taken
        // its draw.
        start = &AddState<QuietState>("Start");
        fallback = &AddState("Fallback");
        trigger = &AddTrigger<GoToRandomStateTrigger>();
        trigger->transitionState = *fallback;
        start->triggers.emplace_back(*trigger);
    }

    // Leaves the weights alone, so tests can make the two lists differ in length.
    void AddChoices(size_t count) {
        for (size_t i = 0; i < count; ++i) {
            trigger->states.emplace_back(AddState(std::to_string(i)));
        }
    }
    // Starts in "Start" with the draw queued for the first evaluation; the state the brain ends in.
    const std::string& RunWithDraw(float draw) {
        // Queued before the start, because starting already evaluates the trigger.
        world.random().Queue({draw});
        StartIn(*start);
        return brain->currentState()->name;
    }

    QuietState* start;
    PlainState* fallback;
    GoToRandomStateTrigger* trigger;
};

// Derived so that only the weight table is parameterised; the other tests on the base fixture run
// once.
class RandomChoiceTest : public RandomStateTest, public testing::WithParamInterface<ChoiceCase> {};

TEST_P(RandomChoiceTest, ChoosesByWeight) {
    const ChoiceCase& c = GetParam();
    AddChoices(c.weights.size());
    trigger->weights = c.weights;
    EXPECT_EQ(RunWithDraw(c.draw), c.expected);
}

// With halves, the first state takes draws above 0.5 and the second those above 0 up to 0.5, so a
// draw of exactly 0 matches neither. A single weight of 0.2 takes draws above 0.8: 0.9 hits it,
// 0.5 falls back.
INSTANTIATE_TEST_SUITE_P(Cases, RandomChoiceTest,
                         testing::Values(ChoiceCase{"HalvesHighDrawTakesTheFirst", {0.5f, 0.5f}, 0.7f, "0"},
                                         ChoiceCase{"HalvesLowDrawTakesTheSecond", {0.5f, 0.5f}, 0.3f, "1"},
                                         ChoiceCase{
                                             "HalvesAtTheSplitTakesTheSecond", {0.5f, 0.5f}, 0.5f, "1"},
                                         ChoiceCase{"HalvesTopDraw", {0.5f, 0.5f}, 1, "0"},
                                         ChoiceCase{"TheRemainderFallsBack", {0.2f}, 0.5f, "Fallback"},
                                         ChoiceCase{"AHighDrawWithinTheWeight", {0.2f}, 0.9f, "0"},
                                         ChoiceCase{"ZeroDrawFallsBack", {0.5f, 0.5f}, 0, "Fallback"}),
                         [](const testing::TestParamInfo<ChoiceCase>& info) { return info.param.name; });

TEST_F(RandomStateTest, WithoutStatesItWarnsAndFallsBack) {
    EXPECT_EQ(RunWithDraw(0.5f), "Fallback");
    EXPECT_TRUE(world.log().Contains(engine::LogLevel::Warning, kNoStatesWarning));
}

TEST_F(RandomStateTest, InversionIsIgnored) {
    AddChoices(1);
    trigger->weights = {1};
    trigger->invertResult = true;
    EXPECT_EQ(RunWithDraw(0.5f), "0");
}

TEST_F(RandomStateTest, AStateWithoutAWeightIsNeverChosen) {
    AddChoices(2);
    // The first state takes draws above 0.75 and the second has no share, so 0.5 falls back.
    // Exactly one warning is expected.
    trigger->weights = {0.25f};
    EXPECT_EQ(RunWithDraw(0.5f), "Fallback");
    EXPECT_EQ(world.log().Count(engine::LogLevel::Warning), 1u);
}

// A null entry can still win the draw. The brain then stays put and does not go to "Fallback",
// which is kept for draws that no weight covers.
TEST_F(RandomStateTest, AMissingStateLeavesTheBrainWhereItIs) {
    trigger->states = {nullptr};
    trigger->weights = {1};
    EXPECT_EQ(RunWithDraw(0.5f), "Start");
}

TEST_F(RandomStateTest, GetRandomResultReportsTheChoice) {
    AddChoices(2);
    trigger->weights = {0.5f, 0.5f};
    engine::Ref<Mindrel::BaseState> chosen;
    // The draw is passed in, so nothing is queued and the brain need not be started.
    EXPECT_TRUE(trigger->GetRandomResult(*brain, chosen, 0.3f));
    EXPECT_EQ(chosen->name, "1");
    EXPECT_EQ(trigger->GetDisplayName(), "Go To Random State");
}

}  // namespace
