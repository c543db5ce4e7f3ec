// What a brain says about a scene that will not do what its author meant: no initial state, a transition to a
// state the brain does not list, moves that nothing carries out, and two states flipping back and forth; and
// the trigger behind each switch, for traces.
#include <string>

#include <gtest/gtest.h>

#include "agent/agent_arena.h"
#include "agent/mindrels.h"
#include "agent/probes.h"

namespace {

using agent_test::kLoneBrain;
using agent_test::PlainState;
using agent_test::ProbeTrigger;

class BrainAuthoring : public agent_test::AgentArena {
protected:
    BrainAuthoring() : AgentArena(kLoneBrain) {}

    // Matches the level and the whole text, not a part of it, so a test built on it pins the exact
    // wording as well as how often the line was logged. A changed wording shows up as a count of
    // 0.
    size_t Warnings(const std::string& text) {
        size_t count = 0;
        for (const engine::LogLine& line : world.log().Lines()) {
            count += line.level == engine::LogLevel::Warning && line.text == text;
        }
        return count;
    }
};

TEST_F(BrainAuthoring, ABrainWithStatesButNoInitialStateWarnsOnceAtItsStart) {
    AddState("A");
    // Three frames, so that a warning repeated per frame would count 3.
    Frames(3);
    EXPECT_EQ(Warnings(agent_test::kNoInitialState), 1u);
}

TEST_F(BrainAuthoring, ATransitionToAStateOutsideTheBrainsListWarnsOnce) {
    PlainState& a = AddState("A");
    // Added straight to the states object and not put in brain->states, which is what makes it a
    // state outside the list.
    auto& unlisted = statesObject->AddComponent<PlainState>();
    unlisted.name = "Chase";
    ProbeTrigger& trigger = AddTrigger();
    trigger.transitionState = unlisted;
    a.triggers = {trigger};
    auto& global = AddTrigger();
    global.transitionState = unlisted;
    brain->triggers = {global};
    StartIn(a);
    Frames(2);
    EXPECT_EQ(
        Warnings("Mindrels on 'Enemy': trigger 'Probe Trigger' of a global trigger switches to 'Chase', "
                 "which is not in the brain's states"),
        1u);
    // The trigger of A points at the same unlisted state, yet the total over all texts is one: it
    // adds no warning beside the global trigger's.
    EXPECT_EQ(world.log().Count(engine::LogLevel::Warning), 1u);
}

TEST_F(BrainAuthoring, AMoveThatNothingCarriesOutWarnsOnceAndAMoveOfSpeedZeroNever) {
    // With the handler gone and no NavMeshAgent on the body, nothing is left to carry out a move.
    brain->externalMove.Clear();
    auto& go = AddState<agent_test::GoToState>("Go");
    go.destination = {0, 0, 5};
    go.movementSpeed = 0;
    StartIn(go);
    EXPECT_EQ(world.log().Count(engine::LogLevel::Warning), 0u);
    go.movementSpeed = 2;
    Frames(3);
    EXPECT_EQ(Warnings("Mindrels on 'Enemy': asked to move, but its body has no NavMeshAgent and nothing "
                       "handles externalMove"),
              1u);
}

TEST_F(BrainAuthoring, TwoStatesFlippingFasterThanTheRateWarnOnceNamingBothAndTheTrigger) {
    struct Case {
        int switchesAllowed;
        int framesBetweenFlips;
        size_t warnings;
    };
    const Case cases[] = {
        {6, 1, 1},   // a flip every frame: thrash
        {6, 30, 0},  // two flips a second: a brain changing its mind, not thrash
        {0, 1, 0},   // the warning turned off
    };
    for (const Case& c : cases) {
        world.log().Clear();
        PlainState& a = AddState("Patrol");
        PlainState& b = AddState("Chase");
        ProbeTrigger& toB = AddTrigger();
        ProbeTrigger& toA = AddTrigger();
        toB.SetDisplayName("Line Of Sight");
        toA.SetDisplayName("Lost Sight");
        toB.transitionState = b;
        toA.transitionState = a;
        a.triggers = {toB};
        b.triggers = {toA};
        brain->stateThrashSwitches = c.switchesAllowed;
        StartIn(a);
        for (int flip = 0; flip < 12; ++flip) {
            // Both triggers are raised because either state may be current; the current state's
            // own trigger makes the flip. Lowering them again keeps the waiting frames free of
            // switches: at 30 frames per flip, 1 switches and 29 wait.
            toA.condition = toB.condition = true;
            Frames(1);
            toA.condition = toB.condition = false;
            Frames(c.framesBetweenFlips - 1);
        }
        // Which state the sixth switch lands in decides the text, so the counts of both are added.
        // Twelve flips are twice the six that warn, so a sum of 1 also shows that the warning does
        // not repeat.
        EXPECT_EQ(
            Warnings("Mindrels on 'Enemy': state thrash: 'Chase' and 'Patrol' switched 6 times within a "
                     "second, the last by trigger 'Lost Sight'") +
                Warnings("Mindrels on 'Enemy': state thrash: 'Patrol' and 'Chase' switched 6 times within "
                         "a second, the last by trigger 'Line Of Sight'"),
            c.warnings)
            << "every " << c.framesBetweenFlips << " frames, " << c.switchesAllowed << " allowed";
        MakeEnemy({0, 0, 0}, false);  // a fresh brain, whose latch has not fired
    }
}

TEST_F(BrainAuthoring, TheSwitchCauseIsTheTriggerThatFiredAndNoneForASwitchByCode) {
    PlainState& a = AddState("A");
    PlainState& b = AddState("");
    ProbeTrigger& toB = AddTrigger();
    toB.transitionState = b;
    a.triggers = {toB};
    std::string seen;
    // The cause is read inside the handler, while the switch is being reported; null stands for a
    // switch made by code.
    brain->onStateChanged.Add([&](Mindrel::BaseState* now, Mindrel::BaseState*) {
        seen += Mindrel::Mindrels::TraceName(*now) + " by " +
                (brain->switchCause() ? brain->switchCause()->GetDisplayName() : std::string("code")) + "; ";
    });
    StartIn(a);
    toB.condition = true;
    Frames(1);
    // A switch by code right after one by trigger: the last entry reads 'code', so the earlier
    // trigger does not linger as the cause.
    brain->ChangeActiveState(&a);
    EXPECT_EQ(seen, "A by code; Plain by Probe Trigger; A by code; ");
}

}  // namespace
