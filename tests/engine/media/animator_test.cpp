/*
 * Drives Animator components through a small state machine and checks which state is current after
 * a known number of 0.05 s frames. One function builds the controller the tests share, and the
 * fixture attaches it to a new object. Tests then set parameters by name or hash and step the
 * world, since conditions take effect during a frame, while a cross-fade of zero length switches
 * at once. Other tests cover name hashes, timed blends, and errors for unknown names or a
 * controller that fails validation.
 */
#include "engine/media/animator.h"

#include <gtest/gtest.h>

#include "engine/media/media_test_util.h"
#include "support/test_world.h"

namespace {

using engine::Animator;
using engine::AnimatorConditionMode;
using engine::AnimatorController;
using engine::AnimatorParameterType;
using testing_support::WorldTest;

constexpr float kDt = 0.05f;

// Idle (1 s) and Walk (2 s) on "IsWalking"; Attack (0.5 s, once) from any state on the "Attack" trigger;
// Run from Walk when "Speed" goes above 3.
AnimatorController EnemyController(float walkDuration = 0) {
    AnimatorController controller;
    // Each entry gives name, length in seconds, whether it loops, and speed. Idle comes first, and
    // the tests expect the animator to start in it.
    controller.states = {
        {"Idle", 1, true, 1}, {"Walk", 2, true, 1}, {"Attack", 0.5f, false, 1}, {"Run", 1, true, 1}};
    controller.parameters = {{"IsWalking", AnimatorParameterType::Bool},
                             {"Attack", AnimatorParameterType::Trigger},
                             {"Speed", AnimatorParameterType::Float}};
    // Only Idle to Walk takes the duration argument, which is a fraction of the source state's
    // length; the others switch without a blend. Tests also refer to the first entry by index, so
    // keep Idle to Walk at the front.
    controller.transitions = {
        {"Idle", "Walk", {{"IsWalking", AnimatorConditionMode::If}}, walkDuration},
        {"Walk", "Idle", {{"IsWalking", AnimatorConditionMode::IfNot}}, 0},
        {"Walk", "Run", {{"Speed", AnimatorConditionMode::Greater, 3}}, 0},
        {std::string(AnimatorController::kAnyState), "Attack", {{"Attack", AnimatorConditionMode::If}}, 0},
    };
    return controller;
}

class AnimatorTest : public WorldTest {
protected:
    // Takes the controller by value and moves it on, so a test can pass an altered copy and keep
    // its own.
    Animator& MakeAnimator(AnimatorController controller = EnemyController()) {
        auto& animator = scene->Create("Enemy").AddComponent<Animator>();
        animator.SetController(std::move(controller));
        return animator;
    }
    void RunSeconds(float seconds) { Frames(static_cast<int>(std::lround(seconds / kDt)), kDt); }
    static bool Playing(const Animator& animator, const char* state) {
        return animator.GetCurrentAnimatorStateInfo(0).IsName(state);
    }
};

TEST(AnimatorHash, IsStableAndEqualForTheSameName) {
    // FNV-1a over the name's bytes: fixed values, so hashes stored in scene data or code stay valid.
    static_assert(Animator::StringToHash("") == static_cast<int>(2166136261u));
    // One round by hand: the offset basis 2166136261 is xored with the byte 0x61 and multiplied by
    // 16777619, keeping the low 32 bits. The cast to int makes the result negative, so hashes must
    // not be assumed positive.
    static_assert(Animator::StringToHash("a") == static_cast<int>(0xE40C292Cu));
    // Joining the string at run time checks that the hash depends on the characters and not on the
    // address of a literal.
    EXPECT_EQ(Animator::StringToHash("Attack"), Animator::StringToHash(std::string("Att") + "ack"));
    EXPECT_NE(Animator::StringToHash("Attack"), Animator::StringToHash("attack"));
    EXPECT_EQ(Animator::FullPathHash("Attack"), Animator::StringToHash("Base Layer.Attack"));
}

TEST_F(AnimatorTest, StartsInTheDefaultStateWithItsHashes) {
    Animator& animator = MakeAnimator();
    const engine::AnimatorStateInfo info = animator.GetCurrentAnimatorStateInfo(0);
    EXPECT_EQ(info.shortNameHash, Animator::StringToHash("Idle"));
    EXPECT_EQ(info.fullPathHash, Animator::StringToHash("Base Layer.Idle"));
    EXPECT_TRUE(info.IsName("Idle"));
    EXPECT_TRUE(info.IsName("Base Layer.Idle"));
    EXPECT_FALSE(info.IsName("Walk"));
    EXPECT_FLOAT_EQ(info.length, 1);
}

TEST_F(AnimatorTest, NormalisedTimeKeepsCountingCycles) {
    Animator& animator = MakeAnimator();
    RunSeconds(2.5f);
    // Idle lasts 1 s and loops, so 2.5 s reads as 2.5 cycles and is not wrapped back to 0.5.
    EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 2.5f, 1e-4f);
}

TEST_F(AnimatorTest, TriggerFiresATransitionFromAnyStateAndIsUsedUp) {
    Animator& animator = MakeAnimator();
    animator.SetTrigger("Attack");
    world.Step(kDt);
    EXPECT_TRUE(Playing(animator, "Attack"));
    // A trigger is read through GetBool; false here shows that the transition consumed it.
    EXPECT_FALSE(animator.GetBool("Attack"));

    RunSeconds(0.2f);
    animator.SetTrigger("Attack");
    world.Step(kDt);
    // The frame that entered Attack left it at time 0. Four more frames and this one make 0.25 s
    // of a 0.5 s state, so a restart would show up as a smaller value.
    EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f / 0.5f, 1e-4f)
        << "a transition from any state does not restart the current state";
    EXPECT_TRUE(animator.GetBool("Attack")) << "the trigger waits for a transition that can use it";

    animator.ResetTrigger("Attack");
    EXPECT_FALSE(animator.GetBool("Attack"));
}

TEST_F(AnimatorTest, BooleanMovesBetweenStates) {
    Animator& animator = MakeAnimator();
    animator.SetBool("IsWalking", true);
    world.Step(kDt);
    EXPECT_TRUE(Playing(animator, "Walk"));
    // Unlike a trigger, a bool keeps its value after the transition it caused.
    EXPECT_TRUE(animator.GetBool("IsWalking"));

    animator.SetBool("IsWalking", false);
    world.Step(kDt);
    EXPECT_TRUE(Playing(animator, "Idle"));
}

TEST_F(AnimatorTest, NumberConditionAndParameterByHash) {
    Animator& animator = MakeAnimator();
    animator.SetBool(Animator::StringToHash("IsWalking"), true);
    world.Step(kDt);
    animator.SetFloat("Speed", 3);
    world.Step(kDt);
    EXPECT_TRUE(Playing(animator, "Walk")) << "3 is not greater than 3";

    animator.SetFloat(Animator::StringToHash("Speed"), 3.5f);
    world.Step(kDt);
    EXPECT_TRUE(Playing(animator, "Run"));
    EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 3.5f);
}

TEST_F(AnimatorTest, TransitionWithADurationBlendsBeforeSwitching) {
    Animator& animator = MakeAnimator(EnemyController(0.5f));  // half of Idle's 1 s
    animator.SetBool("IsWalking", true);
    // Five frames: the first fires the transition and four blend, 0.2 s of the 0.5 s. Until the
    // blend ends, the current state is still the source and the target is only visible as the next
    // state.
    RunSeconds(0.25f);
    EXPECT_TRUE(animator.IsInTransition(0));
    EXPECT_TRUE(Playing(animator, "Idle"));
    EXPECT_TRUE(animator.GetNextAnimatorStateInfo(0).IsName("Walk"));

    RunSeconds(0.5f);
    EXPECT_FALSE(animator.IsInTransition(0));
    EXPECT_TRUE(Playing(animator, "Walk"));
    // Walk began with the blend, one frame after the transition fired, and has run since.
    EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.7f / 2, 1e-4f);
}

TEST_F(AnimatorTest, CrossFadeTakesAFractionOfTheCurrentStateLength) {
    Animator& animator = MakeAnimator();
    animator.SetBool("IsWalking", true);
    world.Step(kDt);
    ASSERT_TRUE(Playing(animator, "Walk"));

    animator.CrossFade("Attack", 0.25f);  // 0.25 × Walk's 2 s = 0.5 s
    // Still short of the 0.5 s blend, while the next 0.1 s passes it. Had the fraction been taken
    // of Attack's 0.5 s length, the blend would last 0.125 s and Walk would already be gone.
    RunSeconds(0.45f);
    EXPECT_TRUE(Playing(animator, "Walk"));
    RunSeconds(0.1f);
    EXPECT_TRUE(Playing(animator, "Attack"));
}

TEST_F(AnimatorTest, CrossFadeCanStartPartWayIn) {
    Animator& animator = MakeAnimator();
    // The arguments after the name are the blend length, the layer and the normalised start time.
    // With no blend the switch shows without stepping the world.
    animator.CrossFade("Run", 0, -1, 0.5f);
    EXPECT_TRUE(Playing(animator, "Run"));
    EXPECT_FLOAT_EQ(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
}

TEST_F(AnimatorTest, UnknownNamesAreOneErrorLineEach) {
    Animator& animator = MakeAnimator();
    // Clears earlier lines so that the count below covers only the calls that follow.
    world.log().Clear();
    animator.SetBool("IsRunning", true);
    EXPECT_FALSE(animator.GetBool("IsRunning"));
    animator.SetFloat("IsWalking", 1);  // a bool, not a float
    animator.CrossFade("Fly", 0.1f);
    // One line each for the unknown SetBool, the unknown GetBool, the SetFloat on a bool and the
    // CrossFade to a missing state. None of them changes the current state.
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error), 4u);
    EXPECT_TRUE(Playing(animator, "Idle"));
}

TEST_F(AnimatorTest, RefusesAControllerThatDoesNotValidate) {
    AnimatorController controller = EnemyController();
    // Points Idle's transition at a state that does not exist, while the states themselves stay
    // valid.
    controller.transitions[0].to = "Fly";
    EXPECT_FALSE(controller.Validate().ok());
    Animator& animator = MakeAnimator(controller);
    EXPECT_TRUE(media_test::HasError(world.log(), "no state named \"Fly\""));
    // A refused controller leaves the animator with no current state, which reads as hash 0.
    EXPECT_EQ(animator.GetCurrentAnimatorStateInfo(0).shortNameHash, 0);
    world.Step(kDt);  // an empty animator runs without fault
}

}  // namespace
