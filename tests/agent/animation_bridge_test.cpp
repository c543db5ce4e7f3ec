/*
 * Checks how a brain's animation entries and moves reach the engine's animation components.
 * Entries are looked up by name in a list beside the brain, then handed to receivers that
 * cross-fade animator states or clips. Another component writes the walking flag from the name of
 * the brain's state, and a path mover turns moves into animator parameters. The fixture supplies a
 * brain that starts in no state, and its entries sit on the states object. Receivers look for
 * their animator or clips as they are added, so the tests add those first unless a missing one is
 * the point.
 */
#include <gtest/gtest.h>

#include "agent/agent_arena.h"
#include "agent/ai_animation_state.h"
#include "agent/ai_animator_controller.h"
#include "agent/animation_receivers.h"
#include "agent/component_helper.h"
#include "agent/mindrels.h"
#include "agent/state_machine_nav_mesh_path_script.h"
#include "engine/gizmos.h"
#include "engine/media/animation.h"
#include "engine/media/animator.h"

namespace agent_test {
namespace {

using Mindrel::AIAnimationState;

// Idle comes first and is the state an untouched animator is in, so the first fade of a test
// leaves Idle. The other four names match the entries of the cross-fade tests.
engine::AnimatorController Controller() {
    engine::AnimatorController controller;
    for (const char* name : {"Idle", "A", "B", "Out", "P"}) {
        controller.states.push_back({name, 1, true, 1});
    }
    // The walking tests read the first parameter, and the path mover feeds the other two.
    controller.parameters = {{"IsWalking", engine::AnimatorParameterType::Bool},
                             {"Speed", engine::AnimatorParameterType::Float},
                             {"Direction", engine::AnimatorParameterType::Float}};
    return controller;
}

// Starts from a lone brain at the origin, without a navigation agent or a floor; suites that need
// more build it in their own constructors.
class Bridge : public AgentArena {
protected:
    Bridge() : AgentArena(kLoneBrain) {}
    // Adds the entry to the states object but to no list, so a test that looks entries up must
    // fill `states` itself. Both fades are off unless asked for.
    AIAnimationState& Entry(std::string name, bool in = false, bool out = false) {
        auto& entry = statesObject->AddComponent<AIAnimationState>();
        entry.name = std::move(name);
        entry.crossFadeIn = in;
        entry.crossFadeOut = out;
        return entry;
    }
    engine::Animator& AddAnimator(engine::SceneObject& where) {
        auto& animator = where.AddComponent<engine::Animator>();
        animator.SetController(Controller());
        return animator;
    }
};

// ---- The entry list ----

TEST_F(Bridge, GetStateWithNameFindsTheFirstAndRemembersIt) {
    // Nothing here adds the list: it comes with the brain as its companion, so the pointer can be
    // dereferenced at once.
    auto& list = *enemy->GetComponent<Mindrel::AIAnimationStates>();
    AIAnimationState& first = Entry("Walk");
    AIAnimationState& twin = Entry("Walk");
    // The empty reference in front shows that the search steps over a vacant slot instead of
    // reading a name through it.
    list.states = {engine::Ref<AIAnimationState>(), first, twin};
    EXPECT_EQ(list.GetStateWithName("Walk"), &first);
    // After this, a fresh search for "Walk" would give `twin`; getting `first` again proves that
    // the answer was remembered under the name asked for, not under the entry's present name.
    first.name = "Renamed";
    EXPECT_EQ(list.GetStateWithName("Walk"), &first);  // from the cache
    EXPECT_EQ(list.GetStateWithName("Renamed"), &first);
}

// A miss must not be cached, or an entry listed after the first request would never be found.
TEST_F(Bridge, GetStateWithNameRemembersNothingItDidNotFind) {
    auto& list = *enemy->GetComponent<Mindrel::AIAnimationStates>();
    list.states.clear();
    EXPECT_EQ(list.GetStateWithName("Run"), nullptr);
    AIAnimationState& run = Entry("Run");
    list.states = {run};
    EXPECT_EQ(list.GetStateWithName("Run"), &run);
    // The comparison is case-sensitive, and a remembered "Run" does not answer for "run".
    EXPECT_EQ(list.GetStateWithName("run"), nullptr);
}

TEST_F(Bridge, ARememberedEntryThatWasDestroyedIsLookedUpAfresh) {
    auto& list = *enemy->GetComponent<Mindrel::AIAnimationStates>();
    // The doomed entry lives on an object of its own, so destroying that object leaves the states
    // object and `kept` intact.
    engine::SceneObject& holder = scene->Create("Holder");
    auto& doomed = holder.AddComponent<AIAnimationState>();
    doomed.name = "Walk";
    AIAnimationState& kept = Entry("Walk");
    list.states = {doomed, kept};
    EXPECT_EQ(list.GetStateWithName("Walk"), &doomed);
    scene->Destroy(holder);
    // Lets the destruction take effect before the next lookup. The remembered reference is then
    // dead, and so is the first slot of the list, so the search has to pass both to reach `kept`.
    Frames(1);
    EXPECT_EQ(list.GetStateWithName("Walk"), &kept);
}

// ---- State-machine receiver ----

struct SequenceStep {
    const char* entry;   // one of the fixture's entries
    const char* fadeTo;  // the state faded to, or "" for none
};

// One run of entries sent to the same receiver; order matters, because what a step does depends on
// the entry before it.
struct SequenceCase {
    const char* label;
    std::vector<SequenceStep> steps;
};

class CrossFadeRules : public Bridge, public testing::WithParamInterface<SequenceCase> {};

// Sends each entry in turn and compares the state being faded to with the expected one. A fade
// needs a changed entry, and either the new entry fades in or the previous one fades out.
TEST_P(CrossFadeRules, FadeWhenTheEntryFadesInOrThePreviousFadesOut) {
    engine::Animator& animator = AddAnimator(*enemy);
    auto& receiver = enemy->AddComponent<Mindrel::StateMachineAnimation>();
    ASSERT_EQ(receiver.animator.get(), &animator);
    // A and B fade in, Out has the fade-out flag alone, and P has neither, so P can be faded to
    // only through its predecessor.
    std::map<std::string, AIAnimationState*> entries{{"A", &Entry("A", true)},
                                                     {"B", &Entry("B", true)},
                                                     {"Out", &Entry("Out", false, true)},
                                                     {"P", &Entry("P")}};
    for (const SequenceStep& step : GetParam().steps) {
        receiver.OnAnimationState(entries.at(step.entry));
        // Stays empty when no transition is running, which is how a step without a fade is written
        // in the cases.
        std::string fadedTo;
        if (animator.IsInTransition(0)) {
            for (const auto& [name, entry] : entries) {
                fadedTo = animator.GetNextAnimatorStateInfo(0).IsName(name) ? name : fadedTo;
            }
        }
        EXPECT_EQ(fadedTo, step.fadeTo) << "after " << step.entry;
        // The entry is remembered even when no fade was started; otherwise a later step could not
        // see that its predecessor fades out.
        EXPECT_EQ(receiver.prevAnim.get(), entries.at(step.entry));
        Frames(30);  // lets the fade finish
    }
}

// In the third case Out starts no fade, as it does not fade in and nothing came before it; P then
// fades although its own flags are off, because Out fades out. In the second case A fades again at
// the end, since the comparison is with the last entry and not with all earlier ones.
INSTANTIATE_TEST_SUITE_P(
    Sequences, CrossFadeRules,
    testing::Values(SequenceCase{"repeat_does_nothing", {{"A", "A"}, {"A", ""}}},
                    SequenceCase{"each_change_counts", {{"A", "A"}, {"B", "B"}, {"A", "A"}}},
                    SequenceCase{"previous_fades_out", {{"Out", ""}, {"P", "P"}}},
                    SequenceCase{"plain_only_remembered", {{"P", ""}, {"P", ""}, {"A", "A"}}}),
    [](const auto& info) { return std::string(info.param.label); });

// `transitionTime` is a fraction, not seconds: 0.5 of a 1 s state gives a fade of 0.5 s. At 60
// frames a second, 24 frames are 0.4 s, still fading, and 36 frames are 0.6 s, when A has become
// the current state.
TEST_F(Bridge, TheFadeLastsTheEntrysFractionOfTheStateLeft) {
    engine::Animator& animator = AddAnimator(*enemy);
    auto& receiver = enemy->AddComponent<Mindrel::StateMachineAnimation>();
    AIAnimationState& a = Entry("A", true);
    a.transitionTime = 0.5f;  // of Idle's 1 s
    receiver.OnAnimationState(&a);
    Frames(24);
    EXPECT_TRUE(animator.IsInTransition(0));
    Frames(12);
    EXPECT_FALSE(animator.IsInTransition(0));
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("A"));
}

// The warning comes when the receiver is added, before any entry is sent, and the later requests
// must do without an animator.
TEST_F(Bridge, WithoutAnAnimatorTheEntryIsOnlyRemembered) {
    auto& receiver = enemy->AddComponent<Mindrel::StateMachineAnimation>();
    EXPECT_TRUE(world.log().Contains(engine::LogLevel::Warning,
                                     "No animator found for the 'Enemy' object, its children or parents"));
    AIAnimationState& a = Entry("A", true);
    receiver.OnAnimationState(&a);
    // A null entry is ignored and does not clear the remembered one.
    receiver.OnAnimationState(nullptr);
    EXPECT_EQ(receiver.prevAnim.get(), &a);
}

// The brain is given one component, but the call goes by method name to the whole object that
// carries it. Both receivers on the model therefore hear the request, and one without clips has to
// tolerate it.
TEST_F(Bridge, TheBrainReachesEveryReceiverOnTheCallbackObjectByName) {
    engine::SceneObject& model = scene->Create("Model", &enemy->node());
    engine::Animator& animator = AddAnimator(model);
    auto& machine = model.AddComponent<Mindrel::StateMachineAnimation>();
    auto& clips = model.AddComponent<Mindrel::CharacterAnimator>();
    brain->animationCallbackComponent = &machine;
    brain->animationCallbackMethodName = "OnAnimationState";
    AIAnimationState& a = Entry("A", true);
    brain->PlayAnimation(&a);
    EXPECT_EQ(machine.prevAnim.get(), &a);
    EXPECT_TRUE(animator.IsInTransition(0));
    EXPECT_FALSE(clips.hasAnimationComponent);  // it heard too, and ignored it
}

// ---- Clip receiver ----

class ClipReceiver : public Bridge {
protected:
    // The clips sit on a child and the receiver on the enemy above it. The clips must exist first,
    // because the receiver searches as it is added.
    ClipReceiver() {
        engine::SceneObject& model = scene->Create("Model", &enemy->node());
        animation = &model.AddComponent<engine::Animation>();
        animation->AddClip("Walk", 1);
        animation->AddClip("Run", 0.5f);
        receiver = &enemy->AddComponent<Mindrel::CharacterAnimator>();
    }
    engine::Animation* animation;
    Mindrel::CharacterAnimator* receiver;
};

// The entry's speed and wrap mode are written to the clip's own playback state, where the test
// reads them back.
TEST_F(ClipReceiver, FindsTheClipsBelowAndPlaysAnEntryWithItsSettings) {
    ASSERT_TRUE(receiver->hasAnimationComponent);
    EXPECT_EQ(receiver->anim.get(), animation);
    AIAnimationState& run = Entry("Run");
    run.speed = 2;
    run.animationWrapMode = engine::WrapMode::PingPong;
    receiver->OnAnimationState(&run);
    EXPECT_TRUE(animation->IsPlaying("Run"));
    EXPECT_EQ((*animation)["Run"]->speed, 2);
    EXPECT_EQ((*animation)["Run"]->wrapMode, engine::WrapMode::PingPong);
    Frames(30);  // the 0.3 s cross-fade
    EXPECT_NEAR((*animation)["Run"]->weight, 1, 1e-4f);
}

// Two requests for the missing clip give two warnings, so the report is not limited to the first.
// The null entry adds none, and neither did adding the receiver.
TEST_F(ClipReceiver, AnUnknownClipIsReportedPerRequestAndAMissingEntryIgnored) {
    AIAnimationState& jump = Entry("Jump");
    receiver->OnAnimationState(&jump);
    receiver->OnAnimationState(&jump);
    receiver->OnAnimationState(nullptr);
    EXPECT_EQ(world.log().Count(engine::LogLevel::Warning), 2u);
    EXPECT_TRUE(
        world.log().Contains(engine::LogLevel::Warning, "The animation state \"Jump\" couldn't be found."));
}

TEST_F(Bridge, ClipReceiverLooksUpwardAndWarnsOnceWhenThereIsNone) {
    // This object has no parent, so neither direction of the search can find clips.
    auto& lonely = scene->Create("Lonely").AddComponent<Mindrel::CharacterAnimator>();
    EXPECT_FALSE(lonely.hasAnimationComponent);
    EXPECT_TRUE(world.log().Contains(
        engine::LogLevel::Warning, "No animation component found for the 'Lonely' object or child objects"));
    lonely.OnAnimationState(&Entry("Walk"));
    // Counts the whole log: the request without clips passes silently, leaving just the warning
    // from the moment of adding.
    EXPECT_EQ(world.log().Lines().size(), 1u);

    // The reverse layout of the clip suite: here the clips are on the parent and the receiver on
    // the child.
    auto& clips = enemy->AddComponent<engine::Animation>();
    auto& below = scene->Create("Hand", &enemy->node()).AddComponent<Mindrel::CharacterAnimator>();
    EXPECT_EQ(below.anim.get(), &clips);
}

// ---- Walking flag ----

struct WalkingCase {
    const char* stateName;
    bool walking;
};

class Walking : public Bridge, public testing::WithParamInterface<WalkingCase> {};

// The controller finds the brain on the parent of its model and writes the flag during the frame.
TEST_P(Walking, IsFalseExactlyWhileTheStateIsNamedIdle) {
    engine::SceneObject& model = scene->Create("Model", &enemy->node());
    engine::Animator& animator = AddAnimator(model);
    auto& controller = model.AddComponent<Mindrel::AIAnimatorController>();
    EXPECT_EQ(controller.AI.get(), brain);
    brain->ChangeActiveState(&AddState(GetParam().stateName));
    // Presets the flag to the opposite of what is expected, so the check passes only if the
    // controller really wrote it.
    animator.SetBool("IsWalking", !GetParam().walking);
    Frames(1);
    EXPECT_EQ(animator.GetBool("IsWalking"), GetParam().walking);
}

// The name must match exactly: a lower-case initial, a trailing space or an empty name all count
// as walking.
INSTANTIATE_TEST_SUITE_P(Names, Walking,
                         testing::Values(WalkingCase{"Idle", false}, WalkingCase{"idle", true},
                                         WalkingCase{"Idle ", true}, WalkingCase{"Patrol", true},
                                         WalkingCase{"", true}));

// Covers two situations: a brain that is in no state, and a controller with no brain to find. The
// flag starts true, so a controller that took "no state" for idle would show up.
TEST_F(Bridge, TheWalkingFlagIsLeftAloneWithoutAStateOrABrain) {
    engine::SceneObject& model = scene->Create("Model", &enemy->node());
    engine::Animator& animator = AddAnimator(model);
    model.AddComponent<Mindrel::AIAnimatorController>();
    animator.SetBool("IsWalking", true);
    Frames(1);
    EXPECT_TRUE(animator.GetBool("IsWalking"));

    engine::SceneObject& stray = scene->Create("Stray");
    AddAnimator(stray);
    stray.AddComponent<Mindrel::AIAnimatorController>();
    // The missing brain is reported once, when the controller is added; the frame that follows
    // must not repeat it.
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error), 1u);
    Frames(1);
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error), 1u);
}

// ---- Adding by name ----

struct ByNameCase {
    const char* label;
    const char* component;
    const char* ns;
    const char* added;  // registered full name of what is added, or "" for nothing
};

class AddByName : public Bridge, public testing::WithParamInterface<ByNameCase> {};

// Checks the returned component by its registered full name, which tells whether the qualified or
// the bare lookup succeeded.
TEST_P(AddByName, TriesTheNamespaceFirstThenTheBareName) {
    engine::SceneObject& target = scene->Create("Target");
    engine::Component* added =
        Mindrel::ComponentHelper::AddComponentByName(target, GetParam().component, GetParam().ns);
    const std::string expected = GetParam().added;
    if (expected.empty()) {
        EXPECT_EQ(added, nullptr);
        // A failed lookup must leave the object without any component, not merely return null.
        EXPECT_TRUE(target.components().empty());
    } else {
        ASSERT_NE(added, nullptr);
        EXPECT_EQ(added->type()->fullName(), expected);
    }
}

// With "BoxCollider" and "Mindrel" the qualified name is not found, so the bare name is used.
// "CharacterAnimator" without a namespace fails, as it is registered only under its full name. The
// last case names something that cannot be attached to an object, so nothing is added.
INSTANTIATE_TEST_SUITE_P(
    Names, AddByName,
    testing::Values(ByNameCase{"with_namespace", "CharacterAnimator", "Mindrel", "Mindrel.CharacterAnimator"},
                    ByNameCase{"full_name_without_namespace", "Mindrel.CharacterAnimator", "",
                               "Mindrel.CharacterAnimator"},
                    ByNameCase{"falls_back_to_bare_name", "BoxCollider", "Mindrel", "BoxCollider"},
                    ByNameCase{"bare_name_needs_namespace", "CharacterAnimator", "", ""},
                    ByNameCase{"unknown", "Nothing", "Mindrel", ""},
                    ByNameCase{"record_is_not_a_component", "Sound", "Mindrel", ""}),
    [](const auto& info) { return std::string(info.param.label); });

// Adding by name must bring in the same companion list as adding by type, which the entry-list
// tests rely on.
TEST_F(Bridge, AddingABrainByNameAddsItsCompanion) {
    engine::SceneObject& target = scene->Create("Target");
    ASSERT_NE(Mindrel::ComponentHelper::AddComponentByName(target, "Mindrels", "Mindrel"), nullptr);
    EXPECT_NE(target.GetComponent<Mindrel::AIAnimationStates>(), nullptr);
}

// ---- Path mover ----

class PathMover : public Bridge {
protected:
    // Order matters. The floor is baked before a path is asked for, the counting handler is
    // attached before the mover so that its displacement can be seen, and the animator is there
    // for the mover to find. The closing frame runs the mover's start.
    PathMover() {
        AddFloor({0, 0, 0}, {40, 1, 40});
        Bake();
        brain->externalMove.Add([this](glm::vec3, float, float) { ++earlierHandlerCalls; });
        animator = &AddAnimator(*enemy);
        mover = &enemy->AddComponent<Mindrel::StateMachineNavMeshPathScript>();
        Frames(1);  // starts
    }
    // Stays 0 as long as the mover replaces the brain's earlier handlers instead of joining them.
    int earlierHandlerCalls = 0;
    engine::Animator* animator;
    Mindrel::StateMachineNavMeshPathScript* mover;
};

// A move stores its speeds in the mover and plans a path at once, without waiting for a frame. The
// path has at least a start and an end, and the end needs to be only near the requested point.
TEST_F(PathMover, TakesOverTheBrainsMovesAndPlansAPath) {
    EXPECT_EQ(mover->stateMachineAnimator.get(), animator);
    EXPECT_EQ(mover->stateMachineTransform.get(), &enemy->node());
    brain->MoveAgent(glm::vec3(0, 0, 10), 3, 90);
    EXPECT_EQ(earlierHandlerCalls, 0);
    EXPECT_EQ(mover->movementSpeed, 3);
    EXPECT_EQ(mover->rotationSpeed, 90);
    ASSERT_GE(mover->navMeshPath.corners.size(), 2u);
    EXPECT_NEAR(glm::distance(mover->navMeshPath.corners.back(), glm::vec3(0, 0, 10)), 0, 0.3f);
}

// Corner 0 is where the path starts, so the mover steers to corner 1. With no turn the forward
// value is 0.2 + 0.8 * (1 - 0) = 1, and Speed is the full 3.
TEST_F(PathMover, StraightAheadFeedsFullSpeedAndNoTurn) {
    brain->MoveAgent(glm::vec3(0, 0, 10), 3, 90);
    Frames(60);
    EXPECT_EQ(mover->curPoint, 1);
    EXPECT_NEAR(mover->h, 0, 1e-4f);
    EXPECT_NEAR(animator->GetFloat("Speed"), 3, 1e-3f);
    EXPECT_NEAR(animator->GetFloat("Direction"), 0, 1e-3f);
}

// The turn value builds up over frames instead of jumping. The forward value falls as it grows: at
// h = 0.75 it is 0.2 + 0.8 * 0.25 = 0.4, giving a Speed of 1.2. The last bound, 1.5, requires h
// above 0.625.
TEST_F(PathMover, ASideTargetTurnsTowardItAndSlowsTheForwardValue) {
    brain->MoveAgent(glm::vec3(10, 0, 0), 3, 90);
    Frames(10);
    const float early = mover->h;
    Frames(60);
    EXPECT_GT(mover->h, early);
    EXPECT_GT(mover->h, 0.5f);
    EXPECT_NEAR(mover->v, 0.2f + 0.8f * (1 - mover->h), 1e-5f);
    EXPECT_NEAR(animator->GetFloat("Direction"), 90 * mover->h, 1e-3f);
    EXPECT_NEAR(animator->GetFloat("Speed"), 3 * mover->v, 1e-3f);
    EXPECT_LT(animator->GetFloat("Speed"), 1.5f);
}

// There is one drawn item per corner, in path order, so item 1 is the corner being steered to and
// item 0 the start.
TEST_F(PathMover, DrawsEveryCornerWithTheSteeredOneInRed) {
    brain->MoveAgent(glm::vec3(0, 0, 10), 3, 90);
    Frames(1);
    engine::Gizmos gizmos;
    mover->DrawGizmos(gizmos);
    ASSERT_EQ(gizmos.items().size(), mover->navMeshPath.corners.size());
    EXPECT_EQ(gizmos.items()[1].color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(gizmos.items()[0].color, glm::vec4(1, 1, 1, 1));
}

// A move after the mover is gone must pass without reaching it, and the handler it displaced is
// not put back.
TEST_F(PathMover, TheBrainOutlivingTheMoverIsSafe) {
    scene->Destroy(*mover);
    Frames(1);
    brain->MoveAgent(glm::vec3(0, 0, 10), 3, 90);
    EXPECT_EQ(earlierHandlerCalls, 0);
}

// An offset to the target and the three answers the mover's helpers give for it.
struct OffsetCase {
    glm::vec3 offset;
    bool turns;
    float turnValue;
    bool movesForward;
};

class OffsetTests : public PathMover, public testing::WithParamInterface<OffsetCase> {};

TEST_P(OffsetTests, ReadTheNormalisedOffsetAndTheMoveThreshold) {
    EXPECT_EQ(mover->ShouldTurn(GetParam().offset), GetParam().turns);
    EXPECT_NEAR(mover->GetTurnValue(GetParam().offset), GetParam().turnValue, 1e-5f);
    EXPECT_EQ(mover->ShouldMoveForward(GetParam().offset), GetParam().movesForward);
}

// The turn value is the x of the normalised offset: (-1, 0, 1) has length 1.414, giving -0.7071.
// Moving forward depends on the plain length, with the limit between 3 and 4, so (4, 0, 0) passes
// although it lies fully to the side.
INSTANTIATE_TEST_SUITE_P(Offsets, OffsetTests,
                         testing::Values(OffsetCase{{0, 0, 5}, false, 0, true},
                                         OffsetCase{{0, 0, 3}, false, 0, false},
                                         OffsetCase{{4, 0, 0}, true, 1, true},
                                         OffsetCase{{-1, 0, 1}, true, -0.70710677f, false}));

}  // namespace
}  // namespace agent_test
