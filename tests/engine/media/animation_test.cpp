/*
 * Steps Animation components through a test world in fixed 0.05 s frames and compares clip time,
 * weight and playing state with values worked out by hand. A shared fixture builds an object with
 * two clips, and the tests then start a clip, run whole frames and read the clip states back. Two
 * parameterised suites reuse that fixture: one for how each wrap mode treats time past the clip's
 * end, one for whether an animation advances when its body cannot be seen. Clip settings such as
 * speed and layer are changed through the state that the index operator returns, before the clip
 * is played.
 */
#include "engine/media/animation.h"

#include <gtest/gtest.h>

#include "engine/media/camera.h"
#include "engine/media/renderer.h"
#include "support/test_world.h"

namespace {

using engine::Animation;
using engine::AnimationCullingType;
using engine::WrapMode;
using testing_support::WorldTest;

constexpr float kDt = 0.05f;

class AnimationTest : public WorldTest {
protected:
    // Both clips get the same length and wrap mode. The default clip name is left unset, so each
    // test chooses what plays; looping by default keeps a clip from ending in the middle of a
    // test.
    Animation& MakeAnimation(float length = 1, WrapMode wrap = WrapMode::Loop) {
        auto& animation = scene->Create("Enemy").AddComponent<Animation>();
        animation.AddClip("Walk", length, wrap);
        animation.AddClip("Run", length, wrap);
        return animation;
    }
    // Rounds instead of truncating, because a float quotient that falls just below a whole number
    // would otherwise lose a frame.
    void RunSeconds(float seconds) { Frames(static_cast<int>(std::lround(seconds / kDt)), kDt); }
};

struct WrapCase {
    const char* name;
    WrapMode wrap;
    float length;
    float speed;
    float seconds;
    bool playing;
    // Counts cycles and is not wrapped: 5 s of a 2 s loop gives 2.5.
    float normalizedTime;
    // A fraction of the clip, not seconds: 5 s into a 2 s loop is half way through the third
    // cycle, so 0.5.
    float clipPosition;
};

class WrapModeTest : public AnimationTest, public testing::WithParamInterface<WrapCase> {};

TEST_P(WrapModeTest, NormalisedTimeAdvancesAndWraps) {
    const WrapCase& c = GetParam();
    Animation& animation = MakeAnimation(c.length, c.wrap);
    animation["Walk"]->speed = c.speed;
    ASSERT_TRUE(animation.Play("Walk"));

    RunSeconds(c.seconds);

    const engine::AnimationState& walk = *animation["Walk"];
    EXPECT_EQ(animation.IsPlaying("Walk"), c.playing);
    EXPECT_NEAR(walk.normalizedTime(), c.normalizedTime, 1e-4f);
    EXPECT_NEAR(walk.clipPosition(), c.clipPosition, 1e-4f);
}

// At 1.25 s of a 1 s clip the modes part: Once has stopped and reads 0, Loop is at 0.25, PingPong
// is on its way back at 1 - 0.25 = 0.75, and ClampForever still plays but holds 1. In the speed
// case, 1 s at half speed is 0.5 s of a 2 s clip, hence 0.25.
INSTANTIATE_TEST_SUITE_P(
    Modes, WrapModeTest,
    testing::Values(WrapCase{"OnceMidway", WrapMode::Once, 1, 1, 0.5f, true, 0.5f, 0.5f},
                    WrapCase{"OnceStopsAndRewinds", WrapMode::Once, 1, 1, 1.25f, false, 0, 0},
                    WrapCase{"DefaultPlaysOnce", WrapMode::Default, 1, 1, 1.25f, false, 0, 0},
                    WrapCase{"LoopKeepsCounting", WrapMode::Loop, 1, 1, 1.25f, true, 1.25f, 0.25f},
                    WrapCase{"LoopThirdCycle", WrapMode::Loop, 2, 1, 5, true, 2.5f, 0.5f},
                    WrapCase{"PingPongComesBack", WrapMode::PingPong, 1, 1, 1.25f, true, 1.25f, 0.75f},
                    WrapCase{"ClampForeverHoldsLastPose", WrapMode::ClampForever, 1, 1, 1.25f, true, 1.25f,
                             1},
                    WrapCase{"SpeedScalesTime", WrapMode::Loop, 2, 0.5f, 1, true, 0.25f, 0.25f}),
    [](const testing::TestParamInfo<WrapCase>& info) { return info.param.name; });

TEST_F(AnimationTest, LooksUpClipStatesByName) {
    Animation& animation = MakeAnimation();
    ASSERT_NE(animation["Run"], nullptr);
    EXPECT_EQ(animation["Run"]->name, "Run");
    // An unknown name yields null, so index results may only be dereferenced for clips that were
    // added.
    EXPECT_EQ(animation["Attack"], nullptr);
    EXPECT_FALSE(animation.Play("Attack"));
    EXPECT_FALSE(animation.CrossFade("Attack"));
    EXPECT_EQ(animation.GetClipCount(), 2);
}

TEST_F(AnimationTest, CrossFadeSwitchesThePlayingClip) {
    Animation& animation = MakeAnimation();
    animation.Play("Walk");
    RunSeconds(0.5f);

    ASSERT_TRUE(animation.CrossFade("Run"));  // 0.3 s by default
    RunSeconds(0.1f);
    EXPECT_TRUE(animation.IsPlaying("Walk"));
    EXPECT_TRUE(animation.IsPlaying("Run"));
    // 0.1 s of the 0.3 s fade is one third; the two weights add up to 1 while both clips play.
    EXPECT_NEAR(animation["Run"]->weight, 1.0f / 3, 1e-3f);
    EXPECT_NEAR(animation["Walk"]->weight, 1 - 1.0f / 3, 1e-3f);

    // Brings the total to 0.35 s, just past the end of the fade. Run's time counts from the start
    // of the fade, not from its end.
    RunSeconds(0.25f);
    EXPECT_FALSE(animation.IsPlaying("Walk"));
    EXPECT_TRUE(animation.IsPlaying("Run"));
    EXPECT_FLOAT_EQ(animation["Run"]->weight, 1);
    EXPECT_FLOAT_EQ(animation["Walk"]->time, 0) << "a clip that faded out is rewound";
    EXPECT_NEAR(animation["Run"]->time, 0.35f, 1e-4f);
}

TEST_F(AnimationTest, PlayStopsTheOtherClipsOfTheLayerButNotOthers) {
    Animation& animation = MakeAnimation();
    animation.AddClip("Blink", 1, WrapMode::Loop);
    // Walk and Run stay together on their initial layer, so playing one stops the other but leaves
    // Blink running.
    animation["Blink"]->layer = 1;
    animation.Play("Blink");
    animation.Play("Walk");
    RunSeconds(0.2f);

    animation.Play("Run");
    EXPECT_FALSE(animation.IsPlaying("Walk"));
    EXPECT_TRUE(animation.IsPlaying("Run"));
    EXPECT_TRUE(animation.IsPlaying("Blink"));

    RunSeconds(0.2f);
    animation.Play("Run");
    EXPECT_NEAR(animation["Run"]->time, 0.2f, 1e-4f) << "playing a playing clip does not rewind it";
}

TEST_F(AnimationTest, PlaysItsDefaultClipWhenItStarts) {
    auto& animation = scene->Create("Enemy").AddComponent<Animation>();
    animation.AddClip("Idle", 1, WrapMode::Loop);
    animation.clip = "Idle";
    // The default clip is named after the component was added, and it is the first frame that
    // starts it.
    world.Step(kDt);
    EXPECT_TRUE(animation.IsPlaying("Idle"));
}

struct CullingCase {
    const char* name;
    AnimationCullingType culling;
    bool cameraLooksAtBody;
    bool rendererEnabled;
    bool advances;
};

class CullingTest : public AnimationTest, public testing::WithParamInterface<CullingCase> {};

TEST_P(CullingTest, AdvancesOnlyWhileARendererIsSeenWhenCulled) {
    const CullingCase& c = GetParam();
    auto& camera = scene->Create("Camera").AddComponent<engine::Camera>();
    // The body will stand at z = 10, so looking at z = -10 turns the camera's back on it.
    camera.node().LookAt(c.cameraLooksAtBody ? glm::vec3{0, 0, 10} : glm::vec3{0, 0, -10});
    Animation& animation = MakeAnimation();
    // The renderer sits on a child of the animated node, so culling has to take renderers below
    // the animation into account.
    engine::SceneObject& body = scene->Create("Body", &animation.node());
    body.node().SetPosition({0, 0, 10});
    body.AddComponent<engine::SkinnedMeshRenderer>().SetEnabled(c.rendererEnabled);
    animation.cullingType = c.culling;
    animation.Play("Walk");

    RunSeconds(0.5f);

    // Play succeeds in the culled cases too, but time stays at 0 because no frame advances it.
    EXPECT_NEAR(animation["Walk"]->time, c.advances ? 0.5f : 0, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, CullingTest,
    testing::Values(
        CullingCase{"SeenBodyAnimates", AnimationCullingType::BasedOnRenderers, true, true, true},
        CullingCase{"UnseenBodyStops", AnimationCullingType::BasedOnRenderers, false, true, false},
        CullingCase{"HiddenBodyStops", AnimationCullingType::BasedOnRenderers, true, false, false},
        CullingCase{"AlwaysAnimateIgnoresSight", AnimationCullingType::AlwaysAnimate, false, true, true}),
    [](const testing::TestParamInfo<CullingCase>& info) { return info.param.name; });

}  // namespace
