#include <gtest/gtest.h>

#include "engine/media/gltf_fixture.h"
#include "engine/media/media.h"
#include "engine/scene_object.h"
#include "support/test_world.h"

namespace {

using gltf_fixture::kHips;
using gltf_fixture::kSpine;

engine::ModelPtr FigureModel() {
    const std::string glb = gltf_fixture::Figure().Glb();
    engine::ModelPtr model;
    EXPECT_TRUE(
        engine::Model::Read({reinterpret_cast<const uint8_t*>(glb.data()), glb.size()}, "figure.glb", model)
            .ok());
    return model;
}

// The spine's turn about X, in degrees.
float SpineDegrees(const engine::ModelPose& pose) {
    return glm::degrees(glm::angle(pose.placements()[kSpine].rotation));
}

struct Sample {
    const char* name;
    const char* clip;
    float position;  // 0..1 of the clip
    glm::vec3 hips;
    float spineDegrees;
};

class PoseSampleTest : public testing::TestWithParam<Sample> {};

// Walk: hips from x 0 to 2 over 2 s, spine 0°, 90° at 1 s, 0° at 2 s, linear. Idle: hips y 1, then 2 from 1 s
// on, step.
const Sample kSamples[] = {
    {"WalkAtTheStart", "Walk", 0, {0, 1, 0}, 0},
    {"WalkBetweenKeys", "Walk", 0.25f, {0.5f, 1, 0}, 45},
    {"WalkOnAKey", "Walk", 0.5f, {1, 1, 0}, 90},
    {"WalkPastTheMiddleKey", "Walk", 0.75f, {1.5f, 1, 0}, 45},
    {"WalkAtTheEnd", "Walk", 1, {2, 1, 0}, 0},
    {"WalkPastTheEndHoldsTheLastKey", "Walk", 1.5f, {2, 1, 0}, 0},
    {"StepHoldsTheFirstKey", "Idle", 0, {0, 1, 0}, 0},
    {"StepHoldsUntilTheNextKey", "Idle", 0.99f, {0, 1, 0}, 0},
    {"StepTakesTheNextKeyOnIt", "Idle", 1, {0, 2, 0}, 0},
    {"UnknownClipIsTheRestPose", "Run", 0.5f, {0, 1, 0}, 0},
};

TEST_P(PoseSampleTest, PlacesTheJointsAsTheClipHasThem) {
    engine::ModelPose pose;
    pose.Bind(FigureModel());
    const engine::ClipPlayback playing[] = {{GetParam().clip, GetParam().position, 1}};
    pose.Play(playing);
    const glm::vec3 hips = pose.placements()[kHips].translation;
    EXPECT_NEAR(hips.x, GetParam().hips.x, 1e-5f);
    EXPECT_NEAR(hips.y, GetParam().hips.y, 1e-5f);
    EXPECT_NEAR(hips.z, GetParam().hips.z, 1e-5f);
    EXPECT_NEAR(SpineDegrees(pose), GetParam().spineDegrees, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Cases, PoseSampleTest, testing::ValuesIn(kSamples),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PoseTest, ChannelsHoldTheirEndsOutsideTheirKeys) {
    const engine::ModelPtr model = FigureModel();
    const engine::ModelChannel& hips = model->clips[model->FindClip("Walk")].channels[0];
    EXPECT_EQ(engine::SampleChannel(hips, -1), glm::vec4(0, 1, 0, 0));
    EXPECT_EQ(engine::SampleChannel(hips, 1), glm::vec4(1, 1, 0, 0));
    EXPECT_EQ(engine::SampleChannel(hips, 9), glm::vec4(2, 1, 0, 0));
}

TEST(PoseTest, JointMatricesTakeTheMeshWhereThePosedJointsAre) {
    engine::ModelPose pose;
    pose.Bind(FigureModel());
    const std::span<const glm::mat4> rest = pose.JointMatrices(0);
    ASSERT_EQ(rest.size(), 2u);
    // At rest a joint's matrix is its bind pose undone: the mesh stays where the file has it.
    EXPECT_EQ(rest[1] * glm::vec4(0.5f, 2, 0, 1), glm::vec4(0.5f, 2, 0, 1));

    const engine::ClipPlayback walkMiddle[] = {{"Walk", 0.5f, 1}};
    pose.Play(walkMiddle);
    // Hips at (1, 1, 0), the spine 0.5 above them turned 90° about X: a corner 0.5 above the spine leans
    // forward along +Z.
    const glm::vec4 corner = pose.JointMatrices(0)[1] * glm::vec4(0.5f, 2, 0, 1);
    EXPECT_NEAR(glm::distance(glm::vec3(corner), glm::vec3(1.5f, 1.5f, 0.5f)), 0, 1e-5f);
    EXPECT_NEAR(pose.nodeMatrices()[kSpine][3].x, 1, 1e-5f);
    EXPECT_TRUE(pose.JointMatrices(1).empty());
}

struct Blend {
    const char* name;
    std::vector<engine::ClipPlayback> clips;
    glm::vec3 hips;
    float spineDegrees;
};

class PoseBlendTest : public testing::TestWithParam<Blend> {};

// Walk half-way (hips (1, 1, 0), spine 90°) over Idle at its start (hips (0, 1, 0), spine not animated).
const Blend kBlends[] = {
    {"WalkAlone", {{"Walk", 0.5f, 1}}, {1, 1, 0}, 90},
    {"HalfAndHalf", {{"Walk", 0.5f, 0.5f}, {"Idle", 0, 0.5f}}, {0.5f, 1, 0}, 45},
    {"AQuarterWalk", {{"Walk", 0.5f, 0.25f}, {"Idle", 0, 0.75f}}, {0.25f, 1, 0}, 21.6f},
    {"HalfAWalkOverTheRestPose", {{"Walk", 0.5f, 0.5f}}, {0.5f, 1, 0}, 45},
    {"WeightsAboveOneAreScaledDown", {{"Walk", 0.5f, 2}, {"Idle", 0, 2}}, {0.5f, 1, 0}, 45},
    {"AnUnknownClipWeighsAsTheRestPose", {{"Walk", 0.5f, 0.5f}, {"Run", 0, 0.5f}}, {0.5f, 1, 0}, 45},
};

TEST_P(PoseBlendTest, BlendsTheClipsByWeight) {
    engine::ModelPose pose;
    pose.Bind(FigureModel());
    pose.Play(GetParam().clips);
    const glm::vec3 hips = pose.placements()[kHips].translation;
    EXPECT_NEAR(glm::distance(hips, GetParam().hips), 0, 1e-5f) << hips.x << " " << hips.y << " " << hips.z;
    // Rotations blend by normalised sum: on the arc between the two, exactly half-way for equal weights.
    EXPECT_NEAR(SpineDegrees(pose), GetParam().spineDegrees, 0.1f);
}

INSTANTIATE_TEST_SUITE_P(Cases, PoseBlendTest, testing::ValuesIn(kBlends),
                         [](const auto& info) { return std::string(info.param.name); });

// The figure under an Animator whose states play its clips: Idle (1 s) to Walk (2 s) on "IsWalking" over
// half of Idle's length, and Attack (1 s, once) from any state on the "Attack" trigger.
class AnimatedFigureTest : public testing_support::WorldTest {
protected:
    AnimatedFigureTest() {
        engine::SceneObject& enemy = scene->Create("Enemy");
        animator = &enemy.AddComponent<engine::Animator>();
        engine::AnimatorController controller;
        controller.defaultState = "Idle";
        controller.states = {
            {"Idle", 1, true, 1, ""}, {"Walk", 2, true, 1, ""}, {"Strike", 1, false, 1, "Attack"}};
        controller.parameters = {{"IsWalking", engine::AnimatorParameterType::Bool},
                                 {"Attack", engine::AnimatorParameterType::Trigger}};
        controller.transitions = {
            {"Idle", "Walk", {{"IsWalking", engine::AnimatorConditionMode::If}}, 0.5f},
            {"Any State", "Strike", {{"Attack", engine::AnimatorConditionMode::If}}, 0}};
        animator->SetController(controller);
        engine::SceneObject& body = scene->Create("Body");
        body.node().SetParent(&enemy.node());
        renderer = &body.AddComponent<engine::MeshRenderer>();
        renderer->SetModel(FigureModel());
        Frames(1);
    }

    // Weights of Idle and Walk as the animator plays them.
    std::pair<float, float> Weights() const {
        engine::ClipPlayback playing[2];
        const int count = animator->PlayingClips(playing);
        std::pair<float, float> weights{0, 0};
        for (int i = 0; i < count; ++i) {
            (playing[i].clip == "Idle" ? weights.first : weights.second) += playing[i].weight;
        }
        return weights;
    }

    engine::Animator* animator;
    engine::MeshRenderer* renderer;
};

TEST_F(AnimatedFigureTest, IsWalkingCrossFadesIdleIntoWalk) {
    EXPECT_EQ(Weights(), std::make_pair(1.0f, 0.0f));
    EXPECT_EQ(renderer->pose().placements()[kHips].translation, glm::vec3(0, 1, 0));
    animator->SetBool("IsWalking", true);
    Frames(1);  // the transition starts
    ASSERT_TRUE(animator->IsInTransition(0));
    // Walk fades in over 0.5 s while its own time runs; Idle holds the hips at x 0, Walk moves them along x
    // by one unit a second from its start.
    int frames = 0;
    for (const float walk : {0.2f, 0.5f, 0.8f}) {
        const int upTo = static_cast<int>(walk * 30 + 0.5f);
        Frames(upTo - frames);
        frames = upTo;
        const auto [idleWeight, walkWeight] = Weights();
        EXPECT_NEAR(walkWeight, walk, 1e-4f) << frames;
        EXPECT_NEAR(idleWeight + walkWeight, 1, 1e-6f);
        EXPECT_NEAR(renderer->pose().placements()[kHips].translation.x, walk * frames / 60.0f, 1e-4f)
            << frames;
    }
    Frames(10);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_EQ(Weights(), std::make_pair(0.0f, 1.0f));
}

TEST_F(AnimatedFigureTest, TheAttackTriggerPlaysTheAttackClip) {
    animator->SetTrigger("Attack");
    Frames(30);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Strike"));
    // Attack grows the spine from 1 to 3 over its second; the state's clip is named in the controller.
    EXPECT_NEAR(renderer->pose().placements()[kSpine].scale.x, 1 + 2 * 29 / 60.0f, 1e-3f);
    Frames(60);
    EXPECT_NEAR(renderer->pose().placements()[kSpine].scale.x, 3, 1e-5f);  // a clip played once holds its end
}

TEST_F(AnimatedFigureTest, AStateWhoseClipTheModelLacksIsOneErrorAtStart) {
    engine::SceneObject& other = scene->Create("Other");
    auto& lost = other.AddComponent<engine::Animator>();
    engine::AnimatorController controller;
    controller.states = {{"Dance", 1, true, 1}};
    lost.SetController(controller);
    other.AddComponent<engine::MeshRenderer>().SetModel(FigureModel());
    world.log().Clear();
    Frames(3);
    int errors = 0;
    for (const engine::LogLine& line : world.log().Lines()) {
        errors += line.level == engine::LogLevel::Error &&
                  line.text == "Animator on 'Other': figure.glb has no clip \"Dance\"";
    }
    EXPECT_EQ(errors, 1);
}

}  // namespace
