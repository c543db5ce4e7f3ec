/*
 * Covers how a brain moves between states: by code, by its start, by a state's own triggers and by
 * global triggers. Probe states write their calls to a shared journal, so the tests compare the
 * order of calls as well as the resulting current and previous state. A frame runs the global
 * triggers, then the current state's triggers, then its Reason and, if that agrees, its Action.
 * Targets that are cooling down, missing or out of range are refused, and the last tests cover
 * what waking sets up.
 */
#include <gtest/gtest.h>

#include "agent/agent_arena.h"
#include "agent/mindrels.h"

namespace agent_test {
namespace {

using Mindrel::BaseState;
using Switch = std::pair<BaseState*, BaseState*>;

class BrainSwitching : public AgentArena {
protected:
    BrainSwitching() : AgentArena(kLoneBrain) {}
    // A state still cooling down for 100 s: the brain refuses to switch to it.
    ProbeCooldownState& AddCoolingState() {
        auto& cooling = AddState<ProbeCooldownState>("Cooling");
        cooling.cooldownTime = 100;
        // Started after the time is set, so that this cooldown has the 100 s to work with.
        cooling.TriggerCooldown();
        return cooling;
    }
};

TEST_F(BrainSwitching, EndsTheOldStateBeforeEnteringTheNewOneAndReportsBoth) {
    ProbeState& a = AddState<ProbeState>("A");
    ProbeState& b = AddState<ProbeState>("B");
    std::vector<Switch> reported;
    brain->onStateChanged.Add(
        [&](BaseState* next, BaseState* previous) { reported.emplace_back(next, previous); });

    brain->ChangeActiveState(&a);
    brain->ChangeActiveState(&b);

    // No StateEnded stands before A.Init, because no state was current at the first switch; the
    // first report gives nullptr as the previous state for the same reason.
    EXPECT_EQ(journal, (Journal{"A.Init", "A.StateEnded", "B.Init"}));
    EXPECT_EQ(brain->currentState(), &b);
    EXPECT_EQ(brain->previousState(), &a);
    ASSERT_EQ(reported.size(), 2u);
    EXPECT_EQ(reported[0], (Switch{&a, nullptr}));
    EXPECT_EQ(reported[1], (Switch{&b, &a}));
}

TEST_F(BrainSwitching, SwitchingToTheCurrentStateEndsAndReentersIt) {
    ProbeState& a = AddState<ProbeState>("A");
    brain->ChangeActiveState(&a);
    // Naming the current state is not ignored but restarts it, and the state becomes its own
    // previousState. Code that wants to stay in a state must not switch to it.
    brain->ChangeActiveState(&a);
    EXPECT_EQ(journal, (Journal{"A.Init", "A.StateEnded", "A.Init"}));
    EXPECT_EQ(brain->previousState(), &a);
}

TEST_F(BrainSwitching, RefusedOrMissingTargetsChangeNothing) {
    ProbeState& a = AddState<ProbeState>("A");
    auto& cooling = AddState<ProbeCooldownState>("Cooling");
    brain->ChangeActiveState(&a);
    // Cleared after A is entered, so that whatever the refused calls did would be all the journal
    // holds.
    journal.clear();
    int reports = 0;
    brain->onStateChanged.Add([&](BaseState*, BaseState*) { ++reports; });

    brain->ChangeActiveState(&cooling);  // game time 0: its cooldown end (0) is not earlier than now
    brain->ChangeActiveState(nullptr);
    brain->ChangeActiveStateByName("Nobody");
    brain->ChangeActiveStateByName("a");  // names compare case-sensitively
    // Two states are listed, so 2 is the first index past the end.
    brain->ChangeActiveStateByIndex(2);
    brain->ChangeActiveStateByIndex(-1);

    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(reports, 0);
    EXPECT_EQ(brain->currentState(), &a);
    EXPECT_EQ(brain->previousState(), nullptr);
    // Refusals are silent: no warning tells the caller that the switch did not happen.
    EXPECT_TRUE(world.log().Lines().empty());
}

TEST_F(BrainSwitching, LooksStatesUpByNameIndexAndClass) {
    ProbeState& first = AddState<ProbeState>("Idle");
    ProbeState& twin = AddState<ProbeState>("Idle");
    auto& cooling = AddState<ProbeCooldownState>("Cool");

    // With two states of one name the first in the list wins, so the twin can be entered by index
    // but not by name.
    EXPECT_EQ(brain->GetStateByName("Idle"), &first);
    EXPECT_EQ(brain->GetStateByName("idle"), nullptr);
    EXPECT_EQ(brain->GetStateByIndex(1), &twin);
    EXPECT_EQ(brain->GetStateByIndex(-1), nullptr);
    EXPECT_EQ(brain->GetStateByIndex(brain->stateCount()), nullptr);
    EXPECT_EQ(brain->GetState(typeid(ProbeState)), &first);
    EXPECT_EQ(brain->GetState(typeid(Mindrel::CooldownableState)), nullptr);  // exact class only
    EXPECT_EQ(brain->GetState<Mindrel::CooldownableState>(), &cooling);       // or derived
    EXPECT_EQ(brain->GetStates(typeid(ProbeState)), (std::vector<BaseState*>{&first, &twin}));

    brain->ChangeActiveStateByIndex(1);
    EXPECT_EQ(brain->currentState(), &twin);
    brain->ChangeActiveStateByName("Idle");
    EXPECT_EQ(brain->currentState(), &first);
}

TEST_F(BrainSwitching, ReplacingStatesChangesOnlyValidIndices) {
    ProbeState& a = AddState<ProbeState>("A");
    ProbeState& b = AddState<ProbeState>("B");
    brain->ReplaceStateAtIndex(&b, 0);
    // The list has two entries, so 2 and -1 are out of range and are ignored rather than growing
    // it. It reads B, B after these three calls.
    brain->ReplaceStateAtIndex(&a, 2);
    brain->ReplaceStateAtIndex(&a, -1);
    EXPECT_EQ(brain->GetStateByIndex(0), &b);
    EXPECT_EQ(brain->GetStateByIndex(1), &b);
    brain->ReplaceAllStates({engine::Ref<BaseState>(a)});
    EXPECT_EQ(brain->stateCount(), 1);
    // Editing the list neither ends nor enters a state.
    EXPECT_TRUE(journal.empty());
}

TEST_F(BrainSwitching, NestedSwitchFromInitCompletesFirstAndTheOuterReportRepeatsTheOuterState) {
    ProbeState& a = AddState<ProbeState>("A");
    ProbeState& b = AddState<ProbeState>("B");
    ProbeState& c = AddState<ProbeState>("C");
    brain->ChangeActiveState(&a);
    // B switches on to C from inside its own Init, while the outer call is still under way.
    b.onInit = [&](Mindrel::Mindrels& fsm) { fsm.ChangeActiveState(&c); };
    std::vector<Switch> reported;
    brain->onStateChanged.Add(
        [&](BaseState* next, BaseState* previous) { reported.emplace_back(next, previous); });
    journal.clear();

    brain->ChangeActiveState(&b);

    // The inner switch runs in full, ending B and entering C, before the outer one gets to its
    // report. By then previousState is B, so the outer report pairs B with B, and A appears in
    // neither. A handler should ask currentState() instead of trusting the last report: that names
    // B while C is current.
    EXPECT_EQ(journal, (Journal{"A.StateEnded", "B.Init", "B.StateEnded", "C.Init"}));
    EXPECT_EQ(brain->currentState(), &c);
    EXPECT_EQ(brain->previousState(), &b);
    ASSERT_EQ(reported.size(), 2u);
    EXPECT_EQ(reported[0], (Switch{&c, &b}));  // the inner switch
    EXPECT_EQ(reported[1], (Switch{&b, &b}));  // the outer: b twice
}

TEST_F(BrainSwitching, StartEntersTheInitialState) {
    ProbeState& a = AddState<ProbeState>("A");
    brain->initialState = &a;
    Frames(1);
    EXPECT_EQ(brain->currentState(), &a);
    // Only the first entry is checked, because A also reasons and acts in the frame that starts
    // it.
    EXPECT_EQ(journal.front(), "A.Init");
}

TEST_F(BrainSwitching, EachFrameReasonsThenActsUnlessReasonDeclines) {
    ProbeState& a = AddState<ProbeState>("A");
    brain->initialState = &a;
    Frames(2);
    EXPECT_EQ(journal, (Journal{"A.Init", "A.Reason", "A.Action", "A.Reason", "A.Action"}));
    // A state that declines is still asked: Reason runs in the frame, and only Action is left out.
    a.reasonResult = false;
    journal.clear();
    Frames(1);
    EXPECT_EQ(journal, (Journal{"A.Reason"}));
}

TEST_F(BrainSwitching, WithoutAnyStateTheFrameRunsOnlyTheGlobalTriggers) {
    ProbeTrigger& global = enemy->AddComponent<ProbeTrigger>();
    brain->triggers.emplace_back(global);
    Frames(3);
    EXPECT_EQ(global.evaluations, 3);
    EXPECT_EQ(brain->currentState(), nullptr);
}

TEST_F(BrainSwitching, TimeScaleZeroOrAnInactiveBrainStopsEverythingUntilResumed) {
    ProbeState& a = AddState<ProbeState>("A");
    ProbeTrigger& global = enemy->AddComponent<ProbeTrigger>();
    brain->triggers.emplace_back(global);
    brain->initialState = &a;
    Frames(1);
    // The frame that started A has already evaluated the trigger, so the later check compares with
    // this count instead of zero.
    const int evaluations = global.evaluations;
    journal.clear();

    world.SetTimeScale(0);
    Frames(3);
    // Time runs again before the brain is switched off, so each of the two ways of stopping is
    // tried on its own.
    world.SetTimeScale(1);
    brain->SetActive(false);
    Frames(3);
    EXPECT_FALSE(brain->isActive());
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(global.evaluations, evaluations);

    brain->SetActive(true);
    Frames(1);
    // No A.Init here: resuming carries on with the current state and does not enter it again.
    EXPECT_EQ(journal, (Journal{"A.Reason", "A.Action"}));
    EXPECT_EQ(brain->currentState(), &a);
}

TEST_F(BrainSwitching, GlobalTriggerMakesACoolingStateCurrentWithoutItsEntry) {
    ProbeState& a = AddState<ProbeState>("A");
    ProbeCooldownState& cooling = AddCoolingState();
    ProbeTrigger& global = enemy->AddComponent<ProbeTrigger>();
    global.condition = true;
    global.transitionState = &cooling;
    brain->triggers.emplace_back(global);
    brain->initialState = &a;
    Frames(1);

    // The switch was refused, yet the global pass assigned it: no end of A, no entry of Cooling, and
    // previousState untouched. Cooling then reasons and acts in the same frame.
    EXPECT_EQ(brain->currentState(), &cooling);
    EXPECT_EQ(brain->previousState(), nullptr);
    // A was entered by the start in this same frame but did not reason: the global pass comes
    // before the current state's step, which then belonged to Cooling.
    EXPECT_EQ(journal, (Journal{"A.Init", "Cooling.Reason", "Cooling.Action"}));
}

TEST_F(BrainSwitching, StateTriggerTowardACoolingStateLeavesTheStateCurrent) {
    ProbeState& a = AddState<ProbeState>("A");
    ProbeCooldownState& cooling = AddCoolingState();
    ProbeTrigger& trigger = AddTrigger();
    trigger.condition = true;
    trigger.transitionState = &cooling;
    a.triggers.emplace_back(trigger);
    brain->initialState = &a;
    Frames(1);

    // Unlike the global pass, a state's own trigger does not assign a target that refused the
    // switch.
    EXPECT_EQ(brain->currentState(), &a);
    // The fired trigger still pre-empts A's own reasoning.
    EXPECT_EQ(journal, (Journal{"A.Init"}));
}

TEST_F(BrainSwitching, GlobalTriggersAreInitialisedAtWakeAndOnEverySwitchAndAllEvaluated) {
    ProbeState& a = AddState<ProbeState>("A");
    ProbeState& b = AddState<ProbeState>("B");
    ProbeTrigger& first = enemy->AddComponent<ProbeTrigger>();
    ProbeTrigger& second = enemy->AddComponent<ProbeTrigger>();
    first.condition = true;
    first.transitionState = &b;
    second.condition = true;  // fires too: the pass does not stop early
    // Set after the brain woke, so waking did not initialise these two. The switch to A gives the
    // first its one init, and the switch to B its second.
    brain->triggers = {first, second};
    brain->ChangeActiveState(&a);
    EXPECT_EQ(first.inits, 1);
    Frames(1);
    EXPECT_EQ(first.inits, 2);  // the switch to B
    EXPECT_EQ(second.evaluations, 1);
    // The second trigger has no target, so its firing leaves B, chosen by the first, in place.
    EXPECT_EQ(second.firings, 1);
    EXPECT_EQ(brain->currentState(), &b);
}

TEST_F(BrainSwitching, StateChangedHandlersRunInAttachOrder) {
    ProbeState& a = AddState<ProbeState>("A");
    std::string order;
    brain->onStateChanged.Add([&](BaseState*, BaseState*) { order += "1"; });
    brain->onStateChanged.Add([&](BaseState*, BaseState*) {
        order += "2";
        // Adding a handler from inside a handler is allowed, but the call under way does not reach
        // it, hence "12" and not "123".
        brain->onStateChanged.Add([&](BaseState*, BaseState*) { order += "3"; });  // from the next call on
    });
    brain->ChangeActiveState(&a);
    EXPECT_EQ(order, "12");
    brain->onStateChanged.Clear();
    EXPECT_TRUE(brain->onStateChanged.empty());
}

TEST_F(BrainSwitching, EmptyEntriesAreSkippedWithOneWarning) {
    brain->states.emplace_back();
    ProbeState& a = AddState<ProbeState>("A");
    brain->triggers.emplace_back();
    Frames(2);
    EXPECT_EQ(brain->GetStateByName("A"), &a);
    EXPECT_EQ(brain->GetStateByName("A"), &a);
    // One each for the missing initial state, the empty state and the empty global trigger. Two
    // frames and two lookups passed over the empty entries without repeating a warning.
    EXPECT_EQ(world.log().Count(engine::LogLevel::Warning), 3u);
    EXPECT_TRUE(world.log().Contains(engine::LogLevel::Warning, agent_test::kNoInitialState));
    EXPECT_TRUE(world.log().Contains(engine::LogLevel::Warning,
                                     "An empty entry in the states of 'Enemy' is skipped"));
    EXPECT_TRUE(world.log().Contains(engine::LogLevel::Warning,
                                     "An empty entry in the global triggers of 'Enemy' is skipped"));
}

TEST_F(BrainSwitching, WakingFindsTheBodyItsCompanionsAndMakesTheEye) {
    // No frame has run: waking happened when the fixture built the enemy, so all of these are set
    // before the first update.
    EXPECT_EQ(brain->aiTransform.get(), &enemy->node());
    EXPECT_EQ(brain->animationStates.get(), enemy->GetComponent<Mindrel::AIAnimationStates>());
    ASSERT_TRUE(brain->sightTransform);
    EXPECT_EQ(brain->sightTransform->name(), "Sight Transform");
    EXPECT_EQ(brain->sightTransform->parent(), &enemy->node());
    EXPECT_EQ(brain->sightTransform->localPosition(), glm::vec3(0, 1.5f, 0));
    EXPECT_FALSE(brain->useSightTransform);
    EXPECT_TRUE(brain->isActive());
    EXPECT_EQ(brain->GetDisplayName(), "Mindrel.Mindrels");
}

TEST_F(BrainSwitching, AnEyeFromTheSceneIsKeptWhenUsed) {
    engine::SceneObject& body = scene->Create("Body");
    body.node().SetPosition({4, 0, 0});
    engine::SceneObject& eye = scene->Create("Eye", &body.node());
    auto& other = body.AddComponent<Mindrel::Mindrels>();
    // The body already has a child called Eye, but the brain does not search for one. Without
    // useSightTransform it makes its own.
    EXPECT_NE(other.sightTransform.get(), &eye.node());  // not used: made afresh

    engine::SceneObject& second = scene->Create("Second");
    // Adding the brain to an inactive object puts off its waking, so both fields can be set first.
    // On an active object it would wake inside AddComponent and make an eye before they were set.
    second.SetActive(false);
    auto& used = second.AddComponent<Mindrel::Mindrels>();
    used.useSightTransform = true;
    used.sightTransform = eye.node();
    second.SetActive(true);
    EXPECT_EQ(used.sightTransform.get(), &eye.node());
    EXPECT_TRUE(used.useSightTransform);
}

}  // namespace
}  // namespace agent_test
