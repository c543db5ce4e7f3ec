/*
 * Checks when an attack state sends its attack message, and when it leaves for its reload or
 * no-target state. The fixture puts a player in front of an enemy whose receiver logs each message
 * with its time; tests build the state, enter it, step frames and count the log. Attacks are paced
 * by an interval or by an animation's position, which is read from a clip or simulated from frame
 * time. To control it, tests freeze the clip or animator and set the position by hand before each
 * frame. The animator-based variant reuses the same helpers but follows different rules for
 * passing the attack point.
 */
#include "agent/states/attack_state.h"

#include <vector>

#include <gtest/gtest.h>

#include "agent/agent_arena.h"
#include "agent/states/state_machine_attack_state.h"
#include "engine/media/media.h"
#include "engine/registration.h"

namespace {

using agent_test::PlainState;
using Mindrel::AttackData;
using Mindrel::AttackState;
using Mindrel::StateMachineAttackState;

// Records every attack message with the game time it came at.
class AttackReceiver : public engine::Component {
public:
    // Keeps the message itself and not just its numbers, because the damage is read through it
    // later.
    struct Received {
        AttackData data;
        float time;
    };
    void OnAttack(const AttackData& data) { received.push_back({data, time().time()}); }

    std::vector<Received> received;
};

class AttackTest : public agent_test::AgentArena {
protected:
    static constexpr float kDt = 0.125f;  // exact in binary, so pacing times compare exactly

    // The receiver sits on the enemy, so the enemy is made first. The player stands 3 units ahead
    // with nothing in between, so a target is in sight unless a test adds a wall.
    AttackTest() : AgentArena({.onlyTheBrainTurns = false}) {
        engine::Register<AttackReceiver>("Tests.AttackReceiver")
            .Operation("OnAttack", &AttackReceiver::OnAttack);
        player = &AddPlayer({0, 0, 3}).node();
        MakeEnemy({0, 0, 0}, false);
        receiver = &enemy->AddComponent<AttackReceiver>();
        noTarget = &AddState("NoTarget");
        reload = &AddState("Reload");
    }

    // Added after whatever the state finds when it wakes (renderer, animator).
    template <class T = AttackState>
    T& BuildAttack(AttackState::AttackMode mode) {
        // The template lets the animator variant share this set-up. The two exits lead to
        // different states, so a test can tell from the current state why the attack ended;
        // `attack` holds the base type for EnterAttack and the checks.
        T& state = AddState<T>("Attack");
        state.attackBasedOn = mode;
        state.scriptWithAttackMethod = receiver;
        state.methodName = "OnAttack";
        state.noTargetState = noTarget;
        state.reloadState = reload;
        attack = &state;
        return state;
    }
    // Interval pacing with an attack in every frame.
    AttackState& BuildRapidAttack() {
        // With no first delay and no interval, the next attack is due as soon as time has moved
        // past the last one, so N frames after entry give N attacks.
        AttackState& state = BuildAttack(AttackState::AttackMode::Interval);
        state.initialAttackTime = 0;
        state.attackInterval = 0;
        return state;
    }
    // The first animation entry names the clip (or animator state) "Attack".
    void NameFirstEntry(AttackState& state, const std::string& name) {
        // Replaces the whole list. The entry's name picks the animation whose position is read,
        // while attackAnimName is a separate field that some tests set to another clip.
        auto& entry = statesObject->AddComponent<Mindrel::AIAnimationState>();
        entry.name = name;
        state.animationStates = {&entry};
    }
    // A clip animation whose "Attack" clip stands still, so tests set its position by hand.
    engine::AnimationState& AddStillAttackClip() {
        auto& animation = enemy->AddComponent<engine::Animation>();
        animation.AddClip("Attack", 1, engine::WrapMode::Loop);
        engine::AnimationState& clip = *animation["Attack"];
        clip.speed = 0;
        return clip;
    }
    void EnterAttack() { Enter(*attack, kDt); }
    size_t attacks() const { return receiver->received.size(); }

    engine::Node* player;
    AttackReceiver* receiver;
    PlainState* noTarget;
    PlainState* reload;
    AttackState* attack = nullptr;
};

TEST_F(AttackTest, DisplayNames) {
    EXPECT_EQ(BuildAttack(AttackState::AttackMode::Interval).GetDisplayName(), "Attack");
    EXPECT_EQ(AddState<StateMachineAttackState>("Other").GetDisplayName(), "State Machine Attack");
}

// An attack needs the time to be strictly past its due moment. The frame at 0.625 is therefore too
// early and 0.75 is the first hit; half a second later 1.25 is again too early, so 1.375 follows,
// then 2.0. Fifteen frames after 0.125 end exactly at 2.0.
TEST_F(AttackTest, IntervalModeAttacksInTheFirstFrameAfterEachInterval) {
    BuildAttack(AttackState::AttackMode::Interval);
    EnterAttack();  // at 0.125: the first attack may come after 0.625
    Frames(15, kDt);

    std::vector<float> times;
    for (const auto& entry : receiver->received) {
        times.push_back(entry.time);
    }
    EXPECT_EQ(times, (std::vector<float>{0.75f, 1.375f, 2.0f}));
}

// The data refers to the state instead of copying its numbers. The message sent with damage 12
// answers 30 once the field is changed, so a receiver that stores a message sees later changes.
TEST_F(AttackTest, AttackDataNamesTheAttackAndReadsTheDamageWhenAsked) {
    BuildRapidAttack().attackDamage = 12;
    EnterAttack();
    Frames(1, kDt);
    ASSERT_EQ(attacks(), 1u);

    const AttackData& data = receiver->received.front().data;
    EXPECT_EQ(data.fsm.get(), brain);
    EXPECT_EQ(data.attackState.get(), attack);
    EXPECT_EQ(data.target.get(), player);
    EXPECT_FLOAT_EQ(data.damage(), 12);
    attack->attackDamage = 30;
    attack->plusOrMinusDamage = 4;
    EXPECT_FLOAT_EQ(data.damage(), 30);
    EXPECT_FLOAT_EQ(data.plusOrMinusDamage(), 4);
}

// Tries each missing half alone: first an empty method name with a receiver, then a name without a
// receiver. With nothing sent, the count stays at 0, so no reload can be triggered by attacks that
// reached nobody.
TEST_F(AttackTest, WithoutReceiverOrMessageNameNoAttackIsCounted) {
    BuildRapidAttack().methodName = "";
    EnterAttack();
    Frames(5, kDt);
    EXPECT_EQ(attack->attackCount, 0);
    attack->methodName = "OnAttack";
    attack->scriptWithAttackMethod = nullptr;
    Frames(5, kDt);
    EXPECT_EQ(attack->attackCount, 0);
    EXPECT_EQ(brain->currentState(), attack);
}

// Positions of the attack clip read in successive frames, and the attacks made after each.
struct ReadCase {
    const char* name;
    std::vector<float> positions;
    std::vector<size_t> attacksAfter;
};

class AttackReadTest : public AttackTest, public testing::WithParamInterface<ReadCase> {};

// The position is set before each frame and read during it, so every entry of positions is one
// sample, compared with the one before. The attack point keeps its default of 0.5.
TEST_P(AttackReadTest, AttacksWhenTheReadAnimationPassesTheAttackPoint) {
    engine::AnimationState& clip = AddStillAttackClip();
    AttackState& state = BuildAttack(AttackState::AttackMode::Animation);
    // Both names point to the same clip here: this one is the attack animation, the entry below is
    // the one that is read.
    state.attackAnimName = "Attack";
    NameFirstEntry(state, "Attack");
    EnterAttack();

    std::vector<size_t> counts;
    for (float position : GetParam().positions) {
        clip.SetNormalizedTime(position);
        Frames(1, kDt);
        counts.push_back(attacks());
    }
    EXPECT_EQ(counts, GetParam().attacksAfter);
}

// Going from 0.4 to 0.6 passes 0.5 and attacks. From 0.3 to 0.2 the position fell, so the cycle
// wrapped and the point was passed on the way; from 0.9 to 0.1 it had been passed already. The
// point itself belongs to both sides: 0.2 to 0.5 attacks, and so does 0.5 to 0.6. Whole cycles are
// dropped, so 2.4 and 2.6 act like 0.4 and 0.6.
INSTANTIATE_TEST_SUITE_P(
    Positions, AttackReadTest,
    testing::Values(ReadCase{"RisesPastThePoint", {0.2f, 0.4f, 0.6f}, {0, 0, 1}},
                    ReadCase{"WrapsAfterThePointWasPassed", {0.2f, 0.9f, 0.1f}, {0, 1, 1}},
                    ReadCase{"WrapsPastThePoint", {0.2f, 0.3f, 0.2f}, {0, 0, 1}},
                    ReadCase{"LandsOnThePointThenLeavesIt", {0.2f, 0.5f, 0.6f}, {0, 1, 2}},
                    ReadCase{"OncePerCycle", {0.3f, 0.7f, 0.9f, 0.2f, 0.7f}, {0, 1, 1, 1, 2}},
                    ReadCase{"CountsCyclesOfTheNormalisedTime", {2.4f, 2.6f}, {0, 1}}),
    [](const testing::TestParamInfo<ReadCase>& info) { return info.param.name; });

TEST_F(AttackTest, WithoutAnAttackClipThePositionIsSimulatedFromTheFrameTime) {
    constexpr float kStep = 0.25f;
    AttackState& state = BuildAttack(AttackState::AttackMode::Animation);
    // Between the sampled quarters on purpose. At 0.5 a sample would land on the point and attack
    // both on reaching it and on leaving it.
    state.attackPoint = 0.6f;
    NameFirstEntry(state, "Attack");
    Enter(*attack, kStep);  // at 0.25; a cycle takes 1 s when no clip gives a length
    Frames(8, kStep);

    // Positions 0.25, 0.5, 0.75 (attack), 1.0, 0.25 (wrapped), 0.5, 0.75 (attack), 1.0.
    ASSERT_EQ(attacks(), 2u);
    // Entry at 0.25 plus three frames is 1.0, and one full cycle of four frames later is 2.0.
    EXPECT_FLOAT_EQ(receiver->received[0].time, 1.0f);
    EXPECT_FLOAT_EQ(receiver->received[1].time, 2.0f);
}

// A position is time divided by length, which a length of 0 cannot give, so one second is used
// instead. Eight frames of 0.125 then make one cycle, and the point 0.6 is passed once, between
// 0.5 and 0.625.
TEST_F(AttackTest, AClipOfLengthZeroIsSimulatedAsAOneSecondCycle) {
    auto& animation = enemy->AddComponent<engine::Animation>();
    animation.AddClip("Empty", 0, engine::WrapMode::Loop);
    AttackState& state = BuildAttack(AttackState::AttackMode::Animation);
    state.attackAnimName = "Empty";
    state.attackPoint = 0.6f;
    NameFirstEntry(state, "Attack");  // no clip of that name: simulated with the "Empty" length
    EnterAttack();
    Frames(8, kDt);  // one second

    EXPECT_EQ(attacks(), 1u);
}

// The first entry names the clip to read; without one (empty list or empty slot) the position is simulated.
class AttackEntryTest : public AttackTest, public testing::WithParamInterface<bool> {};

// The parameter chooses between a cleared list and the list as AddState leaves it. In both cases
// the clip standing at 0.9 must be ignored, although attackAnimName names it.
TEST_P(AttackEntryTest, WithoutAFirstAnimationEntryThePositionIsSimulated) {
    engine::AnimationState& clip = AddStillAttackClip();
    clip.SetNormalizedTime(0.9f);  // read, this would attack in the first frame
    AttackState& state = BuildAttack(AttackState::AttackMode::Animation);
    state.attackAnimName = "Attack";
    if (GetParam()) {
        state.animationStates.clear();
    }
    EnterAttack();
    Frames(1, kDt);
    EXPECT_EQ(attacks(), 0u);
    // The simulated position moves 0.125 per frame and reaches the default point of 0.5 in the
    // fourth, where landing on the point counts as an attack.
    Frames(3, kDt);  // simulated at 0.5 after four frames
    EXPECT_EQ(attacks(), 1u);
}

INSTANTIATE_TEST_SUITE_P(EmptyList, AttackEntryTest, testing::Bool());

// Whether an attack clip that stands at 0.9 is read (attack in the first frame) or simulated.
struct VisibilityCase {
    const char* name;
    bool skinnedBody;
    bool camera;
    engine::AnimationCullingType culling;
    // True expects the clip's 0.9 to be used, false the simulated position.
    bool read;
};

class AttackVisibilityTest : public AttackTest, public testing::WithParamInterface<VisibilityCase> {};

// One frame tells the two sources apart: a read 0.9 is already past 0.5 and attacks, while the
// simulated position has only reached 0.125.
TEST_P(AttackVisibilityTest, AnInvisibleBodyIsSimulatedUnlessTheClipAlwaysAnimates) {
    const VisibilityCase& c = GetParam();
    if (c.skinnedBody) {
        // Added before the state is built, because the state looks for its renderer when it wakes.
        enemy->AddComponent<engine::SkinnedMeshRenderer>();
    }
    if (c.camera) {
        engine::SceneObject& eye = scene->Create("Camera");
        eye.node().SetPosition({0, 1, -6});
        eye.AddComponent<engine::Camera>();
    }
    engine::AnimationState& clip = AddStillAttackClip();
    enemy->GetComponent<engine::Animation>()->cullingType = c.culling;
    clip.SetNormalizedTime(0.9f);
    // The entry's clip is not attackAnimName's, so the entry leaves the culling mode alone.
    AttackState& state = BuildAttack(AttackState::AttackMode::Animation);
    // If this named the real clip, the entry would set its culling to AlwaysAnimate and the case's
    // own culling mode would no longer be tested.
    state.attackAnimName = "Missing";
    NameFirstEntry(state, "Attack");
    EnterAttack();
    Frames(1, kDt);

    EXPECT_EQ(attacks(), c.read ? 1u : 0u);
}

// Without a skinned body there is nothing that could be out of sight, so the clip is read. An
// unseen body is simulated because its clip may not advance while it is culled; AlwaysAnimate
// removes that doubt, and the clip is read again.
INSTANTIATE_TEST_SUITE_P(
    Bodies, AttackVisibilityTest,
    testing::Values(
        VisibilityCase{"NoSkinnedBody", false, false, engine::AnimationCullingType::BasedOnRenderers, true},
        VisibilityCase{"SeenBody", true, true, engine::AnimationCullingType::BasedOnRenderers, true},
        VisibilityCase{"UnseenBody", true, false, engine::AnimationCullingType::BasedOnRenderers, false},
        VisibilityCase{"UnseenBodyAlwaysAnimated", true, false, engine::AnimationCullingType::AlwaysAnimate,
                       true}),
    [](const testing::TestParamInfo<VisibilityCase>& info) { return info.param.name; });

// The entry forces AlwaysAnimate so that the attack clip runs off screen too. The old mode has to
// be remembered and put back at the end of the visit, as the Animation belongs to the enemy and
// outlives it.
TEST_F(AttackTest, TheCullingModeIsSetForTheVisitAndGivenBack) {
    AddStillAttackClip();
    auto& animation = *enemy->GetComponent<engine::Animation>();
    animation.cullingType = engine::AnimationCullingType::BasedOnRenderers;
    BuildAttack(AttackState::AttackMode::Animation).attackAnimName = "Attack";
    EnterAttack();
    EXPECT_EQ(animation.cullingType, engine::AnimationCullingType::AlwaysAnimate);

    brain->ChangeActiveState(wait);
    EXPECT_EQ(animation.cullingType, engine::AnimationCullingType::BasedOnRenderers);
}

// attacksBeforeReload, and the attack that starts the reload.
class AttackReloadTest : public AttackTest, public testing::WithParamInterface<std::pair<int, size_t>> {};

// The limit is the number of attacks allowed before the one that starts the reload: with 0 the
// first attack starts it, with 2 the third, with 10 the eleventh. The count is back at 0 once the
// reload state is entered.
TEST_P(AttackReloadTest, TheReloadStartsWhenTheCountPassesTheLimit) {
    BuildRapidAttack().attacksBeforeReload = GetParam().first;
    EnterAttack();
    // The cap of 20 frames is above the eleven that the largest case needs and ends the test if
    // the switch does not come.
    for (int frame = 0; frame < 20 && brain->currentState() == attack; ++frame) {
        Frames(1, kDt);
    }
    // Without an attack clip the switch comes at once, inside the attack that started the reload.
    EXPECT_EQ(brain->currentState(), reload);
    EXPECT_EQ(attacks(), GetParam().second);
    EXPECT_EQ(attack->attackCount, 0);
}

INSTANTIATE_TEST_SUITE_P(Limits, AttackReloadTest,
                         testing::Values(std::pair<int, size_t>{0, 1}, std::pair<int, size_t>{2, 3},
                                         std::pair<int, size_t>{10, 11}));

// Two attacks, a break in the wait state, then one more: the third passes the limit of 2 although
// it belongs to a new visit. After the reload the count starts again from 0, so two further
// attacks leave it at 2 without another reload.
TEST_F(AttackTest, TheCountRunsOnAcrossVisitsUntilAReloadResetsIt) {
    BuildRapidAttack().attacksBeforeReload = 2;
    EnterAttack();
    Frames(2, kDt);
    brain->ChangeActiveState(wait);
    EXPECT_EQ(attack->attackCount, 2);

    Frames(1, kDt);  // past the cooldown that started with the end of the visit
    brain->ChangeActiveState(attack);
    Frames(1, kDt);
    EXPECT_EQ(brain->currentState(), reload);
    EXPECT_EQ(attacks(), 3u);

    // Lets the cooldown run out again; re-entry in the same frame as the end of the visit would be
    // refused.
    Frames(1, kDt);
    brain->ChangeActiveState(attack);
    Frames(2, kDt);
    EXPECT_EQ(attack->attackCount, 2);
}

class AttackReloadWaitTest : public AttackTest {
protected:
    // A reload started by the first attack, waiting for the clip, which stands mid-cycle.
    void StartReloadMidCycle() {
        clip = &AddStillAttackClip();
        // Exactly on the default attack point, so the first frame attacks, and with a limit of 0
        // that attack starts the reload. The frozen clip then holds the wait open for as long as a
        // test likes.
        clip->SetNormalizedTime(0.5f);
        AttackState& state = BuildAttack(AttackState::AttackMode::Animation);
        state.attackAnimName = "Attack";
        state.attacksBeforeReload = 0;
        NameFirstEntry(state, "Attack");
        EnterAttack();
        Frames(3, kDt);
    }
    engine::AnimationState* clip = nullptr;
};

// The end of a cycle is accepted shortly before 1, somewhere above 0.94 and no later than 0.96, as
// a frame may not land on the end itself. The value 1.96 checks that the fraction is compared:
// taken whole, any number above 1 would look finished.
TEST_F(AttackReloadWaitTest, TheReloadWaitsForTheAttackClipToFinishItsCycle) {
    StartReloadMidCycle();
    EXPECT_EQ(brain->currentState(), attack);
    EXPECT_EQ(attacks(), 1u);  // no attacks while reloading

    clip->SetNormalizedTime(0.94f);
    Frames(1, kDt);
    EXPECT_EQ(brain->currentState(), attack);
    clip->SetNormalizedTime(1.96f);
    Frames(1, kDt);
    EXPECT_EQ(brain->currentState(), reload);
}

// The wait for the clip is still pending when the brain moves on. When the clip then nears its
// end, the pending switch must not pull the brain out of its new state.
TEST_F(AttackReloadWaitTest, AReloadFinishingAfterTheBrainLeftDoesNotSwitch) {
    StartReloadMidCycle();
    brain->ChangeActiveState(wait);
    clip->SetNormalizedTime(0.96f);
    Frames(2, kDt);
    EXPECT_EQ(brain->currentState(), wait);
}

// Losing sight ends the attack in the same frame, before a third message is sent, but the target
// stays recorded so that other states can still ask for it.
TEST_F(AttackTest, TheLastTargetIsKeptWhenAWallHidesThePlayer) {
    BuildRapidAttack();
    EnterAttack();
    Frames(2, kDt);
    EXPECT_EQ(attacks(), 2u);
    EXPECT_EQ(attack->GetLastKnownTarget(), player);

    // Stands at z 1.5, halfway between the enemy at 0 and the player at 3, and is wide and high
    // enough to block the line of sight.
    AddWall({0, 1.5f, 1.5f}, {4, 3, 0.2f});
    Frames(1, kDt);

    EXPECT_EQ(brain->currentState(), noTarget);
    EXPECT_EQ(attack->GetLastKnownTarget(), player);
    EXPECT_EQ(attacks(), 2u);
}

// The same wall as in the test before, here in place before the entry, so the target has to be
// both found and kept without a line of sight.
TEST_F(AttackTest, WithTargetsAtAnyDistanceAWallDoesNotHideThePlayer) {
    BuildRapidAttack().findVisibleTargetsOnly = false;
    AddWall({0, 1.5f, 1.5f}, {4, 3, 0.2f});
    EnterAttack();
    Frames(2, kDt);

    EXPECT_EQ(brain->currentState(), attack);
    EXPECT_EQ(attacks(), 2u);
}

// Whether the attack keeps the movement of the state it came from, and where the agent is sent.
class AttackMovementTest : public AttackTest, public testing::WithParamInterface<bool> {};

// The wait state comes before the attack and is given a movement far from the player, at (5, 0,
// -2). The destination shows which source was used: that point when inheriting, the player's
// position at (0, 0, 3) otherwise.
TEST_P(AttackMovementTest, MovesOntoTheTargetOrAsThePreviousStateWould) {
    const bool inherit = GetParam();
    AttackState& state = BuildAttack(AttackState::AttackMode::Interval);
    state.inheritPreviousStateMovement = inherit;
    wait->nextMovement = {5, 0, -2};
    EnterAttack();
    Frames(1, kDt);

    EXPECT_EQ(brain->currentDestination(), inherit ? wait->nextMovement : player->position());
}

INSTANTIATE_TEST_SUITE_P(Inherit, AttackMovementTest, testing::Bool());

class StateMachineAttackTest : public AttackTest {
protected:
    // An animator whose states stand still, so tests place them in their cycle by hand.
    engine::Animator& AddStillAnimator() {
        auto& animator = enemy->AddComponent<engine::Animator>();
        engine::AnimatorController controller;
        controller.states = {{"Attack", 1, true, 1}, {"Walk", 1, true, 1}};
        animator.SetController(controller);
        animator.speed = 0;
        return animator;
    }
    StateMachineAttackState& BuildStateMachineAttack(AttackState::AttackMode mode) {
        auto& state = BuildAttack<StateMachineAttackState>(mode);
        NameFirstEntry(state, "Attack");
        return state;
    }
    // Plays `stateName` at `position` for one frame; the attacks made so far.
    size_t Sample(engine::Animator& animator, const char* stateName, float position) {
        // Play comes before the frame, so the state sees the new position in that same frame and
        // the returned count already includes its effect.
        animator.Play(stateName, 0, position);
        Frames(1, kDt);
        return attacks();
    }
};

// No entry and no frame are needed: the warning comes when the state is added, so a missing
// animator is reported even for a state that is not visited.
TEST_F(StateMachineAttackTest, WarnsWithoutAnAnimator) {
    BuildStateMachineAttack(AttackState::AttackMode::Animation);
    EXPECT_TRUE(world.log().Contains(engine::LogLevel::Warning,
                                     "No animator found below 'Enemy': an Animator component must be "
                                     "attached when using StateMachineAttackState"));
}

// The state sits on the states object and the animator on the enemy above it, so the search has to
// begin at the parent and not at the state's own object.
TEST_F(StateMachineAttackTest, TheAnimatorIsFoundBelowTheStatesParent) {
    engine::Animator& animator = AddStillAnimator();
    EXPECT_EQ(BuildStateMachineAttack(AttackState::AttackMode::Animation).animator.get(), &animator);
    EXPECT_EQ(world.log().Count(engine::LogLevel::Warning), 0u);
}

// Stricter than the clip version, which also attacks when a sample leaves the point (0.5 then 0.6)
// and when a wrap skips it. Here an attack needs one sample below 0.5 and the next past it.
TEST_F(StateMachineAttackTest, AttacksWhenThePreviousSampleIsStrictlyBelowThePoint) {
    engine::Animator& animator = AddStillAnimator();
    BuildStateMachineAttack(AttackState::AttackMode::Animation);
    EnterAttack();

    EXPECT_EQ(Sample(animator, "Attack", 0.4f), 0u);
    EXPECT_EQ(Sample(animator, "Attack", 0.6f), 1u);
    EXPECT_EQ(Sample(animator, "Attack", 0.5f), 1u);  // no wrap test: going back does not attack
    EXPECT_EQ(Sample(animator, "Attack", 0.6f), 1u);  // the previous sample was on the point
    EXPECT_EQ(Sample(animator, "Attack", 0.9f), 1u);
    EXPECT_EQ(Sample(animator, "Attack", 1.6f), 1u);  // wrapped past the point in one frame
}

// Samples are kept only while the animator plays the state named by the first entry. Had the
// walk's 0.7 been stored, the following 0.6 would look like a step back and the attack would be
// lost.
TEST_F(StateMachineAttackTest, AnotherAnimatorStateLeavesThePreviousSampleAlone) {
    engine::Animator& animator = AddStillAnimator();
    BuildStateMachineAttack(AttackState::AttackMode::Animation);
    EnterAttack();

    EXPECT_EQ(Sample(animator, "Attack", 0.4f), 0u);
    EXPECT_EQ(Sample(animator, "Walk", 0.7f), 0u);
    EXPECT_EQ(Sample(animator, "Attack", 0.6f), 1u);  // compared with 0.4, not with the walk's 0.7
}

// Interval pacing starts the reload without reading the animator, which plays Walk throughout. The
// wait looks at the position alone: 0.5 holds the switch back and 0.97 releases it.
TEST_F(StateMachineAttackTest, TheReloadWaitsForTheAnimatorsCycleWhateverItPlays) {
    engine::Animator& animator = AddStillAnimator();
    animator.Play("Walk", 0, 0.5f);
    StateMachineAttackState& state = BuildStateMachineAttack(AttackState::AttackMode::Interval);
    state.initialAttackTime = 0;
    state.attacksBeforeReload = 0;
    EnterAttack();
    Frames(3, kDt);
    EXPECT_EQ(brain->currentState(), attack);

    animator.Play("Walk", 0, 0.97f);
    Frames(1, kDt);
    EXPECT_EQ(brain->currentState(), reload);
}

// The first frame attacks and starts the reload, the second finds no animator to wait for and
// switches. The clip version without a clip differs: it switches within the attack itself.
TEST_F(StateMachineAttackTest, WithoutAnAnimatorTheReloadSwitchesAfterOneFrame) {
    StateMachineAttackState& state = BuildStateMachineAttack(AttackState::AttackMode::Interval);
    state.initialAttackTime = 0;
    state.attacksBeforeReload = 0;
    EnterAttack();
    Frames(1, kDt);
    EXPECT_EQ(brain->currentState(), attack);
    Frames(1, kDt);
    EXPECT_EQ(brain->currentState(), reload);
}

class AttackSceneFileTest : public testing_support::WorldTest {};

// Neither state type is registered here, so the test also relies on the world knowing both under
// their names in the data. No frame is run, which means the fields are seen as loaded, before a
// brain has entered a state.
TEST_F(AttackSceneFileTest, AttackStatesLoadFromASceneFile) {
    testing_support::TempFolder folder;
    const auto file = folder.Write("attack.json", R"({"objects": [
        {"id": "player", "name": "Player", "tag": "Player", "position": [0, 0, 2]},
        {"id": "enemy", "name": "Enemy", "components": [
            {"type": "Mindrel.Mindrels", "states": ["states:Mindrel.AttackState", "states:Mindrel.StateMachineAttackState"]},
            {"type": "Animator", "controller": {"states": [{"name": "Attack"}]}}]},
        {"id": "states", "name": "States", "parent": "enemy", "components": [
            {"type": "Mindrel.AttackState", "name": "Attack", "attackDamage": 7, "plusOrMinusDamage": 2,
             "findVisibleTargetsOnly": false, "attackAnimName": "Swing", "attackPoint": 0.3,
             "inheritPreviousStateMovement": true, "scriptWithAttackMethod": "enemy:Animator",
             "methodName": "Hit", "attackBasedOn": "Interval", "initialAttackTime": 1, "attackInterval": 2,
             "attacksBeforeReload": 3, "reloadState": "states:Mindrel.StateMachineAttackState",
             "noTargetState": null, "cooldownTime": 4},
            {"type": "Mindrel.StateMachineAttackState", "name": "Swing", "animator": "enemy",
             "stateMachineLayerIndex": 2}]}]})");
    ASSERT_TRUE(world.LoadScene(file).ok());

    engine::SceneObject& states = *world.scene().Find("States");
    const auto& attack = *states.GetComponent<AttackState>();
    EXPECT_FLOAT_EQ(attack.attackDamage, 7);
    EXPECT_FLOAT_EQ(attack.plusOrMinusDamage, 2);
    EXPECT_FALSE(attack.findVisibleTargetsOnly);
    EXPECT_EQ(attack.attackAnimName, "Swing");
    EXPECT_FLOAT_EQ(attack.attackPoint, 0.3f);
    EXPECT_TRUE(attack.inheritPreviousStateMovement);
    EXPECT_EQ(attack.methodName, "Hit");
    EXPECT_EQ(attack.attackBasedOn, AttackState::AttackMode::Interval);
    EXPECT_FLOAT_EQ(attack.initialAttackTime, 1);
    EXPECT_FLOAT_EQ(attack.attackInterval, 2);
    EXPECT_EQ(attack.attacksBeforeReload, 3);
    EXPECT_FLOAT_EQ(attack.cooldownTime, 4);

    const auto* machine = states.GetComponent<StateMachineAttackState>();
    engine::SceneObject& enemy = *world.scene().Find("Enemy");
    EXPECT_EQ(attack.scriptWithAttackMethod.get(), enemy.GetComponent<engine::Animator>());
    // Points to a component that comes later in the same list, so links have to be resolved after
    // all components exist.
    EXPECT_EQ(attack.reloadState.get(), machine);
    // The data gives just the object's id here; the field's type picks the Animator on it.
    EXPECT_EQ(machine->animator.get(), enemy.GetComponent<engine::Animator>());
    // The controller in the data has no such layer. The value is kept as loaded and the mismatch
    // is reported as a warning, so the load still succeeds.
    EXPECT_EQ(machine->stateMachineLayerIndex, 2);
    EXPECT_TRUE(world.log().Contains(engine::LogLevel::Warning,
                                     "The animator of 'Enemy' has no layer 2 for StateMachineAttackState"));
}

}  // namespace
