/*
 * Checks what states do around entry: cooldowns that block it, finder and trigger setup, animation
 * choice, variable changes and item spawning. Tests add probe states to a lone brain, set their
 * fields, and either call ChangeActiveState or let frames run. Entry does its work inside
 * ChangeActiveState, so results can be read right after the call, while anything that depends on
 * game time needs frames in between. Outcomes are read from the brain, the scene, the probes'
 * counters and journal, and the log.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "agent/agent_arena.h"
#include "agent/base_state.h"
#include "agent/mindrels.h"
#include "engine/registration.h"
#include "register_all_types.h"

namespace agent_test {
namespace {

using Mindrel::ChangeVariableMode;
using Mindrel::MindrelVariable;
using Mindrel::VarType;

// The brain starts without an initial state, so a test either sets one before the first frame or
// changes state by hand. A test that does neither gets the kNoInitialState line in its log once a
// frame runs.
class StateBase : public AgentArena {
protected:
    StateBase() : AgentArena(kLoneBrain) {}
};

// ---- Cooldowns ----

TEST_F(StateBase, ADefaultCooldownStateCannotBeEnteredAtGameTimeZeroButCanLater) {
    // A cooldown is over only when game time is strictly past its end. With nothing set that end
    // is 0, and the clock also reads 0 before the first frame, so entry is refused.
    auto& cooling = AddState<ProbeCooldownState>("Cooling");
    EXPECT_EQ(world.time().time(), 0);
    EXPECT_FALSE(cooling.CanSwitchToState());
    brain->initialState = &cooling;
    Frames(1);  // the brain starts in the first frame, when game time is above 0
    EXPECT_EQ(brain->currentState(), &cooling);
}

// The cooldown length is left at its default, so the end of the visit is also the end of the
// cooldown, and only the strict comparison blocks the return.
TEST_F(StateBase, ACooldownOfZeroStillBlocksReentryWithinTheSameFrame) {
    auto& cooling = AddState<ProbeCooldownState>("Cooling");
    ProbeState& other = AddState<ProbeState>("Other");
    // Moves the clock above 0; otherwise the first entry into Cooling would be refused as well.
    Frames(1);
    brain->ChangeActiveState(&cooling);
    brain->ChangeActiveState(&other);  // Cooling ends: its cooldown ends now
    // Refused because the cooldown ended at this very time. The refusal is silent and leaves Other
    // active.
    brain->ChangeActiveState(&cooling);
    EXPECT_EQ(brain->currentState(), &other);
    // Any step of the clock is enough to put it past the end.
    Frames(1);
    brain->ChangeActiveState(&cooling);
    EXPECT_EQ(brain->currentState(), &cooling);
}

// One visit to the cooling state followed by one attempt to return, described by the two waits
// around the end of the visit.
struct CooldownCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* label;
    // True counts the cooldown from leaving the state, false from entering it.
    bool startOnEnd;
    float afterEntry;  // seconds from entry to the end of the visit
    float afterEnd;    // seconds from the end to the re-entry attempt
    bool reentered;
};

class Cooldown : public StateBase, public testing::WithParamInterface<CooldownCase> {};

// Runs enter, wait, leave, wait, re-enter with a cooldown of one second. Times are multiples of a
// quarter second, which a float holds exactly, so the case that lands right on the end is not
// blurred by rounding.
TEST_P(Cooldown, StartsAtTheChosenMomentAndEndsStrictlyAfterItsLength) {
    const CooldownCase& c = GetParam();
    auto& cooling = AddState<ProbeCooldownState>("Cooling");
    ProbeState& other = AddState<ProbeState>("Other");
    cooling.cooldownTime = 1;
    cooling.startCooldownOnStateEnd = c.startOnEnd;
    // Takes the clock to 0.5 so that the first entry is allowed.
    world.RunFor(0.5f, 0.25f);
    brain->ChangeActiveState(&cooling);
    world.RunFor(c.afterEntry, 0.25f);
    brain->ChangeActiveState(&other);
    world.RunFor(c.afterEnd, 0.25f);
    brain->ChangeActiveState(&cooling);
    // A refused change leaves the other state active, so comparing the current state tells whether
    // the re-entry went through.
    EXPECT_EQ(brain->currentState() == &cooling, c.reentered);
}

// Entry is at 0.5. Counted from the end, the visit ends at 2.5 and the cooldown at 3.5, so
// attempts at 3.25 and 3.5 fail and one at 3.75 succeeds. Counted from entry, the cooldown ends at
// 1.5: leaving at 1.75 allows an immediate return, while an attempt at 1.25 is too early.
INSTANTIATE_TEST_SUITE_P(Cases, Cooldown,
                         testing::Values(CooldownCase{"from_end_too_soon", true, 2, 0.75f, false},
                                         CooldownCase{"from_end_exactly_over", true, 2, 1, false},
                                         CooldownCase{"from_end_over", true, 2, 1.25f, true},
                                         CooldownCase{"from_entry_over_during_the_visit", false, 1.25f, 0,
                                                      true},
                                         CooldownCase{"from_entry_still_running", false, 0.5f, 0.25f, false}),
                         [](const auto& info) { return std::string(info.param.label); });

// The cooldown is triggered directly, without a visit to the state. It starts at 0.5 and ends at
// 1.5; three more frames bring the clock to 2, where a plain subtraction would give -0.5 instead
// of 0.
TEST_F(StateBase, RemainingCooldownNeverGoesBelowZero) {
    auto& cooling = AddState<ProbeCooldownState>("Cooling");
    cooling.cooldownTime = 1;
    Frames(1, 0.5f);
    cooling.TriggerCooldown();
    EXPECT_FLOAT_EQ(cooling.GetRemainingCooldownTime(), 1);
    EXPECT_FALSE(cooling.CoolDownFinished());
    Frames(3, 0.5f);
    EXPECT_EQ(cooling.GetRemainingCooldownTime(), 0);
    EXPECT_TRUE(cooling.CoolDownFinished());
}

// ---- Entry sequence ----

TEST_F(StateBase, TheFirstActionAfterEntryMeasuresTheTimeSinceEntry) {
    // The state keeps its own delta, measured from entry or from the action before. Entry resets
    // it to 0, so the first action sees the 0.25 seconds since entry and the next one the 0.5
    // seconds since that action.
    ProbeState& a = AddState<ProbeState>("A");
    Frames(1, 0.25f);
    brain->ChangeActiveState(&a);
    EXPECT_EQ(a.lastDeltaTime(), 0);
    Frames(1, 0.25f);
    EXPECT_FLOAT_EQ(a.lastDeltaTime(), 0.25f);
    Frames(1, 0.5f);
    EXPECT_FLOAT_EQ(a.lastDeltaTime(), 0.5f);
}

// Entry replaces the state's own finder with the brain's. The second entry makes sure that the
// shared finder is not then mistaken for one the state owns.
TEST_F(StateBase, AStateWithoutCustomTagsSharesTheBrainsFinderForGood) {
    ProbeState& a = AddState<ProbeState>("A");
    // Kept so that the last check can show the state began with a finder different from the
    // brain's.
    const Mindrel::TaggedObjectFinderPtr own = a.objectFinder;
    brain->ChangeActiveState(&a);
    EXPECT_EQ(a.objectFinder, brain->objectFinder);
    brain->ChangeActiveState(&a);
    EXPECT_EQ(a.objectFinder, brain->objectFinder);
    EXPECT_FALSE(a.ownsObjectFinder);
    EXPECT_NE(own, brain->objectFinder);
}

// Custom tags turn into ownership at entry, so the brain's finder does not replace this one. The
// crate is created before the entry because StateChanged caches nodes at that moment.
TEST_F(StateBase, AStateWithCustomTagsKeepsAndRefreshesItsOwnFinderAtEntry) {
    ProbeState& a = AddState<ProbeState>("A");
    a.objectFinder->useCustomTags = true;
    a.objectFinder->tags = {"Crate"};
    a.objectFinder->cachePoint = Mindrel::CachePoint::StateChanged;
    engine::SceneObject& crate = AddPlayer({0, 0, 1}, "Crate");
    brain->ChangeActiveState(&a);
    EXPECT_TRUE(a.ownsObjectFinder);
    EXPECT_NE(a.objectFinder, brain->objectFinder);
    ASSERT_EQ(a.objectFinder->GetTransforms().size(), 1u);
    EXPECT_EQ(a.objectFinder->GetTransforms()[0].get(), &crate.node());
}

// The flag alone must be enough to keep the finder. Its tags are left at their defaults, which
// match the player added here, and the second entry checks that ownership outlasts the first.
TEST_F(StateBase, AStateMarkedAsOwningItsFinderKeepsAndRefreshesItWithoutCustomTags) {
    ProbeState& a = AddState<ProbeState>("A");
    a.ownsObjectFinder = true;
    a.objectFinder->cachePoint = Mindrel::CachePoint::StateChanged;
    const Mindrel::TaggedObjectFinderPtr own = a.objectFinder;
    engine::SceneObject& player = AddPlayer({0, 0, 1});
    brain->ChangeActiveState(&a);
    brain->ChangeActiveState(&a);
    EXPECT_TRUE(a.ownsObjectFinder);
    EXPECT_EQ(a.objectFinder, own);
    ASSERT_EQ(a.objectFinder->GetTransforms().size(), 1u);
    EXPECT_EQ(a.objectFinder->GetTransforms()[0].get(), &player.node());
}

// The empty entry comes first in the list, so the trigger after it is initialised only if the loop
// carries on past the gap.
TEST_F(StateBase, EntryInitialisesTriggersWithTheStatesFinderAndReportsEmptyOnes) {
    ProbeState& a = AddState<ProbeState>("A");
    ProbeTrigger& trigger = AddTrigger();
    a.triggers = {engine::Ref<Mindrel::BaseTrigger>(), trigger};
    brain->ChangeActiveState(&a);
    EXPECT_EQ(trigger.inits, 1);
    EXPECT_EQ(trigger.objectFinder, a.objectFinder);
    // The message uses the state's display name, Probe, and not the name A given to it here.
    EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "Null subTrigger in state: Probe"));
    Frames(1);  // the per-frame check skips the empty entry quietly
    // One line is the error from entry; the other comes from the brain starting without an initial
    // state. A third would mean that the per-frame check reports the gap again.
    ASSERT_EQ(world.log().Lines().size(), 2u);
    EXPECT_EQ(world.log().Lines()[1].text, agent_test::kNoInitialState);
    // Entry initialises triggers but does not evaluate them, so one frame gives one evaluation.
    EXPECT_EQ(trigger.evaluations, 1);
}

// A trigger that fires ends the brain's work for that frame: later triggers are not evaluated, and
// neither Reason nor Action runs, so the journal holds nothing but the entry. The trigger has no
// transition state, so A stays active and the same happens in the second frame.
TEST_F(StateBase, TheFirstFiringTriggerEndsTheCheckAndPreemptsReasoning) {
    ProbeState& a = AddState<ProbeState>("A");
    ProbeTrigger& first = AddTrigger();
    ProbeTrigger& second = AddTrigger();
    first.condition = true;
    a.triggers = {first, second};
    brain->initialState = &a;
    Frames(2);
    EXPECT_EQ(first.evaluations, 2);
    EXPECT_EQ(second.evaluations, 0);
    EXPECT_EQ(a.actions, 0);
    EXPECT_EQ(journal, (Journal{"A.Init"}));
}

// A random draw from 0 to 1, both ends included, and the index of the entry it must select.
struct AnimationPickCase {
    float draw;
    int picked;
};

class RandomAnimation : public StateBase, public testing::WithParamInterface<AnimationPickCase> {};

// With three entries each takes a third of the range. The last is an empty reference, which is
// still a valid pick and reaches listeners as null.
TEST_P(RandomAnimation, PicksTheEntryAtTheDrawIncludingTheEnd) {
    ProbeState& a = AddState<ProbeState>("A");
    auto& walk = statesObject->AddComponent<Mindrel::AIAnimationState>();
    auto& run = statesObject->AddComponent<Mindrel::AIAnimationState>();
    a.animationStates = {walk, run, engine::Ref<Mindrel::AIAnimationState>()};
    std::vector<Mindrel::AIAnimationState*> played;
    brain->onPlayAnimation.Add([&](Mindrel::AIAnimationState* entry) { played.push_back(entry); });
    // The draw has to be queued before the change, since entry is what consumes it.
    world.random().Queue({GetParam().draw});
    brain->ChangeActiveState(&a);
    // Mirrors the order of animationStates, so the picked index can be turned into the pointer the
    // listener should have received.
    const std::vector<Mindrel::AIAnimationState*> entries{&walk, &run, nullptr};
    EXPECT_EQ(played, (std::vector<Mindrel::AIAnimationState*>{entries[GetParam().picked]}));
}

// Scaled by three entries, 0.34 gives 1.02 and so index 1, and 0.99 gives 2.97 and so index 2. A
// draw of exactly 1 would scale to 3, past the end, and must still pick the last entry.
INSTANTIATE_TEST_SUITE_P(Draws, RandomAnimation,
                         testing::Values(AnimationPickCase{0, 0}, AnimationPickCase{0.34f, 1},
                                         AnimationPickCase{0.99f, 2}, AnimationPickCase{1, 2}));

// With no entries the event is not raised at all, unlike an empty entry in a filled list, which is
// announced as null.
TEST_F(StateBase, AStateThatDoesNotPlayAnimationsOrHasNoEntriesPlaysNothing) {
    ProbeState& a = AddState<ProbeState>("A");
    a.animationStates.clear();
    int played = 0;
    brain->onPlayAnimation.Add([&](Mindrel::AIAnimationState*) { ++played; });
    brain->ChangeActiveState(&a);
    EXPECT_EQ(played, 0);
}

// ---- Variable changes ----

struct ChangeCase {
    // Used as the test's name suffix, with the same limits as the labels above.
    const char* label;
    VarType type;
    // The variable's text before the change; values are stored as text whatever their type.
    const char* before;
    ChangeVariableMode mode;
    float change;
    // The exact text expected afterwards, since formatting is tested along with the arithmetic.
    const char* after;
};

class ChangeVars : public StateBase, public testing::WithParamInterface<ChangeCase> {};

// The change aims at index 1, so that the untouched variable at index 0 shows that the index is
// respected.
TEST_P(ChangeVars, WritesTheShortestTextOfTheNewValue) {
    const ChangeCase& c = GetParam();
    ProbeState& a = AddState<ProbeState>("A");
    brain->userVariables = {MindrelVariable("Other", VarType::Float, "7"),
                            MindrelVariable("V", c.type, c.before)};
    // The fields are the mode, the index of the variable and the amount.
    a.variables = {{c.mode, 1, c.change}};
    brain->ChangeActiveState(&a);
    EXPECT_EQ(brain->userVariables[1].value, c.after);
    EXPECT_EQ(brain->userVariables[0].value, "7");
}

// Setting a Boolean gives "True" for 1 and "False" for 0 and 0.5. Increasing reads the old text as
// a number, and text that is not one counts as 0: "abc" plus 2 is "2", and "True" plus 1 is "1".
// Whole numbers keep all their digits, so 99999 plus 1 is "100000" and not an exponent form. A
// mode outside the enum leaves the text as it was.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChangeVars,
    testing::Values(
        ChangeCase{"bool_to_one", VarType::Boolean, "False", ChangeVariableMode::ChangeTo, 1, "True"},
        ChangeCase{"bool_to_half", VarType::Boolean, "True", ChangeVariableMode::ChangeTo, 0.5f, "False"},
        ChangeCase{"bool_to_zero", VarType::Boolean, "True", ChangeVariableMode::ChangeTo, 0, "False"},
        ChangeCase{"float_to_whole", VarType::Float, "1.5", ChangeVariableMode::ChangeTo, 3, "3"},
        ChangeCase{"float_to_half", VarType::Float, "1", ChangeVariableMode::ChangeTo, 0.5f, "0.5"},
        ChangeCase{"float_to_tenth", VarType::Float, "1", ChangeVariableMode::ChangeTo, 0.1f, "0.1"},
        ChangeCase{"integer_to", VarType::Integer, "1", ChangeVariableMode::ChangeTo, 2, "2"},
        ChangeCase{"increase", VarType::Float, "1", ChangeVariableMode::IncreaseBy, 2.5f, "3.5"},
        ChangeCase{"decrease_below_zero", VarType::Integer, "1", ChangeVariableMode::DecreaseBy, 3, "-2"},
        ChangeCase{"integer_past_five_digits", VarType::Integer, "99999", ChangeVariableMode::IncreaseBy, 1,
                   "100000"},
        ChangeCase{"increase_text_as_zero", VarType::Float, "abc", ChangeVariableMode::IncreaseBy, 2, "2"},
        ChangeCase{"increase_bool_as_number", VarType::Boolean, "True", ChangeVariableMode::IncreaseBy, 1,
                   "1"},
        ChangeCase{"unknown_mode", VarType::Float, "4", static_cast<ChangeVariableMode>(7), 1, "4"}),
    [](const auto& info) { return std::string(info.param.label); });

// There is one variable, so 3 lies past the end and -1 before the start. Both are skipped with a
// warning each, and the valid change after them still runs, taking 1 to 2.
TEST_F(StateBase, AChangeNamingAMissingVariableIsSkippedWithAWarning) {
    ProbeState& a = AddState<ProbeState>("A");
    brain->userVariables = {MindrelVariable("V", VarType::Float, "1")};
    a.variables = {{ChangeVariableMode::ChangeTo, 3, 9},
                   {ChangeVariableMode::ChangeTo, -1, 9},
                   {ChangeVariableMode::IncreaseBy, 0, 1}};
    brain->ChangeActiveState(&a);
    EXPECT_EQ(brain->userVariables[0].value, "2");
    EXPECT_EQ(world.log().Count(engine::LogLevel::Warning), 2u);
    // The message names the object the state sits on and the object of the brain, not the state's
    // own name.
    EXPECT_TRUE(
        world.log().Contains(engine::LogLevel::Warning,
                             "The variable change of 'States' names user variable 3, which 'Enemy' does "
                             "not have; it is skipped"));
}

// ---- Item spawning ----

// Receives the spawn message the state sends to every copy.
class SpawnProbe : public engine::Component {
public:
    // Stays null until the message arrives, so a test can tell a copy that was notified from one
    // that was not.
    Mindrel::Mindrels* spawner = nullptr;
    void OnItemSpawned(Mindrel::Mindrels* fsm) { spawner = fsm; }
};

// Prepares a state that spawns one kind of coin when entered. Tests change its amount and
// placement before calling ChangeActiveState.
class ItemSpawning : public StateBase {
protected:
    ItemSpawning() {
        // The coin prefab finds the component by this type name, and the spawn message finds the
        // method by its operation name, so both strings must match their users.
        engine::Register<SpawnProbe>("Test.SpawnProbe")
            .Operation("OnItemSpawned", &SpawnProbe::OnItemSpawned);
        world.SetDataFolder(folder.path());
        // The prefab has a position of its own, away from the points the tests use, so a copy left
        // where the prefab puts it is noticed.
        folder.Write("prefabs/coin.json",
                     R"({"objects": [{"name": "Coin", "tag": "Coin", "position": [9, 9, 9],
                                       "components": [{"type": "Test.SpawnProbe"}]}]})");
        // Moved away from the origin so that placement relative to the state's object cannot be
        // confused with placement at zero.
        statesObject->node().SetPosition({10, 0, 10});
        state.spawnItemsOnStateEnter = true;
        state.spawnableItems = {engine::Prefab{"prefabs/coin.json"}};
    }
    // Searches the scene anew on each call, so it reflects the coins present at that moment.
    std::vector<engine::SceneObject*> Coins() {
        std::vector<engine::SceneObject*> coins;
        scene->FindObjectsWithTag("Coin", coins);
        return coins;
    }

    testing_support::TempFolder folder;
    // Initialised after the arena base is built, which AddState needs, and before the
    // constructor's body, which fills in its fields.
    ProbeState& state = AddState<ProbeState>("Spawner");
};

struct AmountCase {
    float amount;
    size_t items;
};

class SpawnAmount : public ItemSpawning, public testing::WithParamInterface<AmountCase> {};

// The result is that of counting up from 0 while below the amount: 2.5 allows 0, 1 and 2, which
// makes three items.
TEST_P(SpawnAmount, RoundsAFractionUp) {
    state.totalAmount = GetParam().amount;
    brain->ChangeActiveState(&state);
    EXPECT_EQ(Coins().size(), GetParam().items);
}

// Any fraction above zero gives at least one item, while zero and negative amounts give none and
// are not an error.
INSTANTIATE_TEST_SUITE_P(Amounts, SpawnAmount,
                         testing::Values(AmountCase{2.5f, 3}, AmountCase{1, 1}, AmountCase{0.1f, 1},
                                         AmountCase{0, 0}, AmountCase{-2, 0}));

// Without exactPosition the mode is ignored. The spawn point is set far away, so an item placed
// there would fail the checks on x and z.
TEST_F(ItemSpawning, ScatteredItemsLandTwoUnitsAboveTheStateWhateverTheMode) {
    state.totalAmount = 6;
    state.itemSpawnMode = Mindrel::ItemSpawnMode::SpawnPoint;
    state.itemSpawnPoint = {-50, 0, -50};
    brain->ChangeActiveState(&state);
    ASSERT_EQ(Coins().size(), 6u);
    for (engine::SceneObject* coin : Coins()) {
        const glm::vec3 offset = coin->node().position() - glm::vec3(10, 0, 10);
        // The height is fixed; only x and z are scattered, by up to half a unit each way.
        EXPECT_FLOAT_EQ(offset.y, 2);
        EXPECT_LE(std::abs(offset.x), 0.5f);
        EXPECT_LE(std::abs(offset.z), 0.5f);
        // Every copy gets the message, and it carries the brain that spawned it.
        EXPECT_EQ(coin->GetComponent<SpawnProbe>()->spawner, brain);
    }
}

struct PlacementCase {
    const char* label;
    Mindrel::ItemSpawnMode mode;
    glm::vec3 expected;
};

class ExactPlacement : public ItemSpawning, public testing::WithParamInterface<PlacementCase> {};

// All the candidate points are set and differ from each other, so the resulting position shows
// which one the mode selected. The amount is left at its default, which spawns one item.
TEST_P(ExactPlacement, PutsItemsAtTheModesPoint) {
    engine::SceneObject& marker = scene->Create("Marker");
    marker.node().SetPosition({3, 4, 5});
    state.exactPosition = true;
    state.itemSpawnMode = GetParam().mode;
    state.itemSpawnPoint = {1, 2, 3};
    state.itemSpawnTfm = marker.node();
    brain->ChangeActiveState(&state);
    ASSERT_EQ(Coins().size(), 1u);
    EXPECT_EQ(Coins()[0]->node().position(), GetParam().expected);
}

// A mode outside the enum falls back to the origin, not to the prefab's own position.
INSTANTIATE_TEST_SUITE_P(
    Modes, ExactPlacement,
    testing::Values(PlacementCase{"state_object", Mindrel::ItemSpawnMode::AIPosition, {10, 0, 10}},
                    PlacementCase{"spawn_point", Mindrel::ItemSpawnMode::SpawnPoint, {1, 2, 3}},
                    PlacementCase{"node", Mindrel::ItemSpawnMode::Transform, {3, 4, 5}},
                    PlacementCase{"unknown_mode", static_cast<Mindrel::ItemSpawnMode>(9), {0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.label); });

// The variable change proves that a state with nothing to spawn does not abandon its entry
// halfway.
TEST_F(ItemSpawning, AnEmptyListIsReportedAndTheRestOfTheEntryStillRuns) {
    state.spawnableItems.clear();
    brain->userVariables = {MindrelVariable("V", VarType::Float, "1")};
    state.variables = {{ChangeVariableMode::ChangeTo, 0, 5}};
    brain->ChangeActiveState(&state);
    EXPECT_TRUE(world.log().Contains(engine::LogLevel::Warning, "No items in the item list"));
    EXPECT_EQ(brain->userVariables[0].value, "5");
}

// Two separate entries, each with its own reason to spawn nothing. The first asks for a node that
// was never set; the second turns exact placement off again, so that only the infinite amount is
// left to complain about.
TEST_F(ItemSpawning, UnsoundPlacementsAndAmountsSpawnNothingWithOneLine) {
    state.exactPosition = true;
    state.itemSpawnMode = Mindrel::ItemSpawnMode::Transform;
    brain->ChangeActiveState(&state);
    EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error,
                                     "The item spawn node of 'States' is missing; no items are spawned"));
    state.exactPosition = false;
    state.totalAmount = std::numeric_limits<float>::infinity();
    brain->ChangeActiveState(&state);
    EXPECT_TRUE(world.log().Contains(engine::LogLevel::Warning,
                                     "The item amount of 'States' is endless; no items are spawned"));
    EXPECT_TRUE(Coins().empty());
}

// A large but countable amount is cut down to the limit, not refused. The message writes the
// number asked for in full, without an exponent.
TEST_F(ItemSpawning, AnAmountPastTheEntryLimitSpawnsTheLimitWithOneWarning) {
    state.totalAmount = 1e6f;
    brain->ChangeActiveState(&state);
    EXPECT_EQ(Coins().size(), static_cast<size_t>(Mindrel::BaseState::kItemsPerEntry));
    EXPECT_EQ(world.log().Count(engine::LogLevel::Warning), 1u);
    EXPECT_TRUE(
        world.log().Contains(engine::LogLevel::Warning,
                             "The item amount of 'States' is 1000000; one entry spawns at most 1000 items"));
}

// Amounts no int can count: the loop would not end in any useful time, and the count would overflow.
class EndlessAmount : public ItemSpawning, public testing::WithParamInterface<float> {};

// Unlike an amount that is merely over the limit, these spawn nothing at all, not even the limit's
// worth.
TEST_P(EndlessAmount, SpawnsNothingWithOneWarning) {
    state.totalAmount = GetParam();
    brain->ChangeActiveState(&state);
    EXPECT_TRUE(Coins().empty());
    EXPECT_EQ(world.log().Count(engine::LogLevel::Warning), 1u);
    EXPECT_TRUE(world.log().Contains(engine::LogLevel::Warning,
                                     "The item amount of 'States' is endless; no items are spawned"));
}

// 2147483648 is the smallest of these: one more than the largest 32-bit int, 2147483647, and
// exactly representable as a float.
INSTANTIATE_TEST_SUITE_P(Amounts, EndlessAmount,
                         testing::Values(std::numeric_limits<float>::infinity(), 2147483648.0f, 1e10f,
                                         std::numeric_limits<float>::max()));

// The value is static and so outlives a single test. ResetAllStatics has to bring it back to 1, or
// a change made in one test would be seen by the next in the same process.
TEST_F(StateBase, DifficultyIsSharedAndStartsAtOne) {
    EXPECT_EQ(Mindrel::BaseState::difficulty, 1);
    Mindrel::BaseState::difficulty = 1.5f;
    hideout::ResetAllStatics();
    EXPECT_EQ(Mindrel::BaseState::difficulty, 1);
}

// The base state plans no movement of its own, so it answers with where the brain already stands.
// The brain's object is moved first so that the answer cannot be a default zero.
TEST_F(StateBase, TheNextMovementIsTheBrainsPositionAndTheTextFormIsTheName) {
    ProbeState& a = AddState<ProbeState>("Wander");
    enemy->node().SetPosition({1, 2, 3});
    EXPECT_EQ(a.GetNextMovement(*brain), glm::vec3(1, 2, 3));
    EXPECT_EQ(a.ToString(), "Wander");
}

}  // namespace
}  // namespace agent_test
