/*
 * Checks how a trigger decides whether it fires, what firing does to the brain's current state,
 * and how initialisation and object finders pass from a trigger to its sub-triggers. The fixture
 * gives each test one probe trigger on a lone brain. Many tests set its fields by hand, call
 * HandleEvaluate or HandleInit directly and read the counters the probes keep. Evaluation goes
 * from a parent to its subs, and either may switch the brain's state, so some tests compare the
 * current state as well as the returned value.
 */
#include <gtest/gtest.h>

#include "agent/agent_arena.h"
#include "agent/base_trigger.h"
#include "agent/mindrels.h"

namespace agent_test {
namespace {

class TriggerBase : public AgentArena {
protected:
    // The arena base is complete before the reference member is bound, so AddTrigger can already
    // be called here.
    TriggerBase() : AgentArena(kLoneBrain), trigger(AddTrigger()) {}

    // Links the sub to the parent but does not initialise it; that waits for the parent's next
    // HandleInit.
    ProbeTrigger& AddSub(bool condition) {
        ProbeTrigger& sub = AddTrigger();
        sub.condition = condition;
        trigger.AddSubTrigger(sub);
        return sub;
    }

    ProbeTrigger& trigger;
};

struct FiringCase {
    const char* label;
    bool condition;
    bool invertResult;
    // When false, invertResult has no effect: a condition of true with invertResult set still
    // fires.
    bool invertible;
    std::vector<bool> subs;  // conditions of the sub-triggers
    bool fires;
    int subEvaluations;  // in total
};

class Firing : public TriggerBase, public testing::WithParamInterface<FiringCase> {};

// The own condition is settled first, and subs are asked only if it holds, up to the first one
// that holds. With subs {false, true, true} that makes 2 evaluations; with {false, false} also 2,
// but no firing. An empty list asks for nothing more.
TEST_P(Firing, NeedsTheOwnConditionAfterInversionAndOneHoldingSubTrigger) {
    const FiringCase& c = GetParam();
    trigger.condition = c.condition;
    trigger.invertResult = c.invertResult;
    trigger.invertible = c.invertible;
    std::vector<ProbeTrigger*> subs;
    for (bool holds : c.subs) {
        subs.push_back(&AddSub(holds));
    }
    EXPECT_EQ(trigger.HandleEvaluate(*brain), c.fires);
    EXPECT_EQ(trigger.firings, c.fires ? 1 : 0);
    int subEvaluations = 0;
    for (ProbeTrigger* sub : subs) {
        subEvaluations += sub->evaluations;
    }
    EXPECT_EQ(subEvaluations, c.subEvaluations);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Firing,
    testing::Values(FiringCase{"holds", true, false, true, {}, true, 0},
                    FiringCase{"fails", false, false, true, {}, false, 0},
                    FiringCase{"inverted_failure_fires", false, true, true, {}, true, 0},
                    FiringCase{"inverted_success_fails", true, true, true, {}, false, 0},
                    FiringCase{"inversion_ignored_when_not_allowed", true, true, false, {}, true, 0},
                    FiringCase{"inverted_failure_with_holding_sub", false, true, true, {true}, true, 1},
                    FiringCase{"no_sub_holds", true, false, true, {false, false}, false, 2},
                    FiringCase{
                        "first_holding_sub_ends_the_check", true, false, true, {false, true, true}, true, 2},
                    FiringCase{"subs_untouched_when_own_fails", false, false, true, {true, true}, false, 0}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(TriggerBase, ADisabledTriggerNeverEvaluatesOrFires) {
    trigger.condition = true;
    trigger.invertResult = true;
    trigger.SetEnabled(false);
    EXPECT_FALSE(trigger.HandleEvaluate(*brain));
    // The count tells a trigger that was not asked from one that was asked and failed, since both
    // return false.
    EXPECT_EQ(trigger.evaluations, 0);
}

TEST_F(TriggerBase, FiringSwitchesToTheTransitionStateUnlessItRefuses) {
    ProbeState& a = AddState<ProbeState>("A");
    auto& cooling = AddState<ProbeCooldownState>("Cooling");
    brain->ChangeActiveState(&a);
    trigger.condition = true;
    trigger.transitionState = &cooling;
    EXPECT_TRUE(trigger.HandleEvaluate(*brain));  // game time 0: refused, yet it fired
    EXPECT_EQ(brain->currentState(), &a);
    // The frame moves game time past 0. Nothing on the trigger changes between the two calls, so
    // the cooling state alone decides whether the switch happens.
    Frames(1);
    EXPECT_TRUE(trigger.HandleEvaluate(*brain));
    EXPECT_EQ(brain->currentState(), &cooling);
}

TEST_F(TriggerBase, AFiringSubTriggerRunsItsOwnTransition) {
    ProbeState& a = AddState<ProbeState>("A");
    ProbeState& b = AddState<ProbeState>("B");
    brain->ChangeActiveState(&a);
    trigger.condition = true;
    ProbeTrigger& sub = AddSub(true);
    // The parent gets no transition state here, so a switch to B can only come from the sub.
    sub.transitionState = &b;
    EXPECT_TRUE(trigger.HandleEvaluate(*brain));
    EXPECT_EQ(sub.firings, 1);
    EXPECT_EQ(brain->currentState(), &b);
}

TEST_F(TriggerBase, AStateTriggerWithoutTransitionStillStopsTheCheckAndTheState) {
    ProbeState& a = AddState<ProbeState>("A");
    ProbeTrigger& later = AddTrigger();
    trigger.condition = true;
    // The order matters: the firing trigger must stand before the one that is expected to stay
    // unasked.
    a.triggers = {trigger, later};
    brain->initialState = &a;
    Frames(1);
    EXPECT_EQ(brain->currentState(), &a);
    EXPECT_EQ(later.evaluations, 0);
    EXPECT_EQ(a.actions, 0);
}

TEST_F(TriggerBase, InitialisationSharesTheOwnersFinderDownTheTreeUnlessTagsAreCustom) {
    ProbeTrigger& sub = AddSub(true);
    ProbeTrigger& custom = AddSub(true);
    custom.objectFinder->useCustomTags = true;
    // Keeps the finder from before the initialisation, so that the check below can tell whether it
    // was replaced.
    const Mindrel::TaggedObjectFinderPtr customFinder = custom.objectFinder;
    auto owner = std::make_shared<Mindrel::TaggedObjectFinder>();

    trigger.HandleInit(*brain, owner);

    EXPECT_EQ(trigger.objectFinder, owner);
    EXPECT_EQ(sub.objectFinder, owner);
    EXPECT_EQ(custom.objectFinder, customFinder);
    EXPECT_TRUE(custom.ownsObjectFinder);
    EXPECT_FALSE(trigger.ownsObjectFinder);
    EXPECT_EQ(trigger.inits, 1);
    EXPECT_EQ(sub.inits, 1);
}

TEST_F(TriggerBase, OwnershipFollowsTheTriggersOwnFinderNotTheOneItWasHanded) {
    ProbeTrigger& owning = AddSub(true);
    // Set by hand, without custom tags being set on the finder, to show that the flag is enough to
    // keep it.
    owning.ownsObjectFinder = true;
    const Mindrel::TaggedObjectFinderPtr ownFinder = owning.objectFinder;
    auto stateFinder = std::make_shared<Mindrel::TaggedObjectFinder>();
    stateFinder->useCustomTags = true;  // a state's own finder, handed to its triggers at every entry

    trigger.HandleInit(*brain, stateFinder);
    // After the first call the trigger holds a finder with custom tags. Judging ownership by that
    // setting alone would now claim the state's finder.
    trigger.HandleInit(*brain, stateFinder);  // the held finder has custom tags now, but it is not ours

    EXPECT_EQ(trigger.objectFinder, stateFinder);
    EXPECT_FALSE(trigger.ownsObjectFinder);
    EXPECT_EQ(owning.objectFinder, ownFinder);
    EXPECT_TRUE(owning.ownsObjectFinder);
}

TEST_F(TriggerBase, SubTriggersAddedLaterAreInitialisedWithTheParentsNextInit) {
    trigger.HandleInit(*brain, brain->objectFinder);
    ProbeTrigger& sub = AddSub(true);
    EXPECT_EQ(sub.parentTrigger.get(), &trigger);
    EXPECT_EQ(sub.inits, 0);
    trigger.HandleInit(*brain, brain->objectFinder);
    EXPECT_EQ(sub.inits, 1);
    EXPECT_EQ(trigger.inits, 2);
}

TEST_F(TriggerBase, WakingAdoptsTheSubTriggersOfTheScene) {
    engine::SceneObject& holder = scene->Create("Holder");
    // Inactive while it is being built, so that waking happens only once the sub-trigger list is
    // filled.
    holder.SetActive(false);
    auto& parent = holder.AddComponent<ProbeTrigger>();
    auto& child = holder.AddComponent<ProbeTrigger>();
    // Assigned directly instead of through AddSubTrigger, so the parent link is left for waking to
    // set. The empty entry must not stop that.
    parent.subTriggers = {child, engine::Ref<Mindrel::BaseTrigger>()};
    holder.SetActive(true);
    EXPECT_EQ(child.parentTrigger.get(), &parent);
}

TEST_F(TriggerBase, EmptySubTriggerEntriesAreSkippedAsIfAbsentWithOneWarning) {
    trigger.condition = true;
    trigger.subTriggers = {engine::Ref<Mindrel::BaseTrigger>()};
    trigger.HandleInit(*brain, brain->objectFinder);
    EXPECT_TRUE(trigger.HandleEvaluate(*brain));
    ProbeTrigger& failing = AddSub(false);
    EXPECT_FALSE(trigger.HandleEvaluate(*brain));
    EXPECT_EQ(failing.evaluations, 1);
    // One initialisation and two evaluations have met the empty entry by now, yet only one warning
    // was logged.
    EXPECT_EQ(world.log().Count(engine::LogLevel::Warning), 1u);
}

TEST_F(TriggerBase, EvaluationRefreshesAnEveryFrameFinderAfterTheCondition) {
    trigger.objectFinder->cachePoint = Mindrel::CachePoint::EveryFrame;
    // A value the callback has to overwrite: if it did not run, the check for 0 would fail.
    size_t seenDuringEvaluation = 99;
    trigger.onEvaluate = [&](Mindrel::Mindrels&) {
        seenDuringEvaluation = trigger.objectFinder->GetTransforms().size();
    };
    AddPlayer({0, 0, 3});
    trigger.HandleEvaluate(*brain);
    EXPECT_EQ(seenDuringEvaluation, 0u);
    EXPECT_EQ(trigger.objectFinder->GetTransforms().size(), 1u);
}

// A given name goes with its trigger: the next of its class, made in the block it left, has the class's.
TEST_F(TriggerBase, DisplayNamesComeFromTheClassAndCanBeChanged) {
    EXPECT_EQ(trigger.GetDisplayName(), "Probe Trigger");
    trigger.SetDisplayName("Mine");
    EXPECT_EQ(trigger.GetDisplayName(), "Mine");
    AddTrigger();  // keeps the block's chunk in use, so that the block is the next handed out
    const void* block = &trigger;
    // The fixture's reference must not be used after this, which is why the address was saved
    // first.
    scene->Destroy(trigger);
    Frames(1);
    ProbeTrigger& successor = AddTrigger();
    // Asserted because the name check only means something if the successor really occupies the
    // same memory.
    ASSERT_EQ(static_cast<const void*>(&successor), block);
    EXPECT_EQ(successor.GetDisplayName(), "Probe Trigger");
}

}  // namespace
}  // namespace agent_test
