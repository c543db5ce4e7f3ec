// How a source is heard from the listener: its loudness, balance and muffling as it moves around the head,
// behind a wall and out of reach; what counts as a wall; and the master limiter that keeps the mix in range.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/math.h"
#include "engine/media/audio_mix.h"
#include "engine/media/audio_source.h"
#include "engine/physics/collider.h"
#include "support/test_world.h"

namespace {

using engine::AudioSource;
using engine::Hear;
using engine::HeardSound;
using engine::ListenerPose;

struct HearCase {
    const char* name;
    glm::vec3 position;  // of the source, the listener at the origin facing +z unless turned
    float yaw;           // the listener's heading, degrees (90: facing +x)
    float occlusion;
    float gain;
    float balance;  // the direction's sideways part: -1 left, 1 right
    float highGain;
};

class HearTest : public testing_support::WorldTest, public testing::WithParamInterface<HearCase> {};

// A 3-D source of full volume, full up to 1 m, silent beyond 20 m, falling as 1/distance between.
TEST_P(HearTest, GainBalanceAndMufflingAroundTheListener) {
    const HearCase& c = GetParam();
    auto& source = scene->Create("Speaker").AddComponent<AudioSource>();
    source.spatialBlend = 1;
    source.minDistance = 1;
    source.maxDistance = 20;
    const ListenerPose listener{{0, 0, 0}, engine::EulerToQuat({0, c.yaw, 0})};

    const HeardSound heard = Hear(source, c.position, listener, c.occlusion);

    EXPECT_NEAR(heard.gain, c.gain, 1e-4f);
    EXPECT_NEAR(heard.direction.x, c.balance, 1e-4f);
    EXPECT_NEAR(glm::length(heard.direction), 1, 1e-4f);
    EXPECT_NEAR(heard.highGain, c.highGain, 1e-4f);
}

constexpr float kSide = 0.70710678f;
constexpr float kMuffledGain = 0.25f * engine::kOccludedGain;

INSTANTIATE_TEST_SUITE_P(
    Positions, HearTest,
    testing::Values(HearCase{"CloseAhead", {0, 0, 0.5f}, 0, 0, 1, 0, 1},
                    HearCase{"AheadFourMetres", {0, 0, 4}, 0, 0, 0.25f, 0, 1},
                    HearCase{"RightFourMetres", {4, 0, 0}, 0, 0, 0.25f, 1, 1},
                    HearCase{"LeftFourMetres", {-4, 0, 0}, 0, 0, 0.25f, -1, 1},
                    HearCase{"BehindFourMetres", {0, 0, -4}, 0, 0, 0.25f, 0, 1},
                    HearCase{"AheadRight", {2, 0, 2}, 0, 0, 1 / std::sqrt(8.0f), kSide, 1},
                    HearCase{"BehindLeft", {-2, 0, -2}, 0, 0, 1 / std::sqrt(8.0f), -kSide, 1},
                    HearCase{"TurnedTowardIt", {4, 0, 0}, 90, 0, 0.25f, 0, 1},
                    HearCase{"TurnedAwaySoItIsOnTheLeft", {0, 0, 4}, 90, 0, 0.25f, -1, 1},
                    HearCase{"BehindAWall", {4, 0, 0}, 0, 1, kMuffledGain, 1, engine::kOccludedHighGain},
                    HearCase{"HalfBehindAWall",
                             {4, 0, 0},
                             0,
                             0.5f,
                             0.25f * (1 + engine::kOccludedGain) / 2,
                             1,
                             (1 + engine::kOccludedHighGain) / 2},
                    HearCase{"AtMaxDistance", {0, 0, 20}, 0, 0, 0, 0, 1},
                    HearCase{"BeyondMaxDistance", {-25, 0, 0}, 0, 0, 0, -1, 1},
                    HearCase{"OnTheListener", {0, 0, 0}, 0, 0, 1, 0, 1}),
    [](const testing::TestParamInfo<HearCase>& info) { return info.param.name; });

class HearingTest : public testing_support::WorldTest {
protected:
    AudioSource& Source(float spatialBlend) {
        auto& source = scene->Create("Speaker").AddComponent<AudioSource>();
        source.spatialBlend = spatialBlend;
        source.minDistance = 1;
        source.maxDistance = 20;
        return source;
    }
};

TEST_F(HearingTest, ATwoDimensionalSourceIsFlatEverywhereAndNeverMuffled) {
    AudioSource& music = Source(0);
    music.volume = 0.6f;
    for (const glm::vec3 position : {glm::vec3(0, 0, 50), glm::vec3(-3, 0, 0), glm::vec3(0, 0, -100)}) {
        const HeardSound heard = Hear(music, position, {}, 1);
        EXPECT_FLOAT_EQ(heard.gain, 0.6f);
        EXPECT_EQ(heard.direction, glm::vec3(0, 0, 1));
        EXPECT_FLOAT_EQ(heard.highGain, 1);
    }
}

TEST_F(HearingTest, AHalfPlacedSourceIsHalfFlat) {
    AudioSource& source = Source(0.5f);
    const HeardSound heard = Hear(source, {40, 0, 0}, {}, 0);  // beyond its reach: only the flat half is left
    EXPECT_FLOAT_EQ(heard.gain, 0.5f);
    EXPECT_GT(heard.direction.x, 0.5f);
    EXPECT_LT(heard.direction.x, 1);
}

TEST_F(HearingTest, LinearRollOffFallsInAStraightLineToMaxDistance) {
    AudioSource& source = Source(1);
    source.rolloffMode = engine::AudioRolloffMode::Linear;
    source.minDistance = 2;
    source.maxDistance = 12;
    EXPECT_FLOAT_EQ(engine::DistanceGain(source, 1), 1);
    EXPECT_FLOAT_EQ(engine::DistanceGain(source, 7), 0.5f);
    EXPECT_FLOAT_EQ(engine::DistanceGain(source, 11), 0.1f);
    EXPECT_FLOAT_EQ(engine::DistanceGain(source, 13), 0);
}

// A wall between listener and source muffles it; the source's own body, or a body it is part of, does not.
TEST_F(HearingTest, OnlyAColliderBetweenListenerAndSourceMufflesIt) {
    engine::SceneObject& enemy = scene->Create("Enemy");
    enemy.node().SetPosition({0, 0, 6});
    enemy.AddComponent<engine::CapsuleCollider>().center = {0, 1, 0};
    engine::SceneObject& voice = scene->Create("Voice");
    voice.node().SetParent(&enemy.node());
    voice.node().SetLocalPosition({0, 1.6f, 0});
    auto& source = voice.AddComponent<AudioSource>();
    const glm::vec3 ears{0, 1.6f, 0};
    world.Step(1.0f / 60);
    EXPECT_FALSE(engine::IsOccluded(scene->physics(), source, ears));

    engine::SceneObject& wall = scene->Create("Wall");
    wall.node().SetPosition({0, 1.25f, 3});
    wall.AddComponent<engine::BoxCollider>().size = {4, 2.5f, 0.2f};
    world.Step(1.0f / 60);
    EXPECT_TRUE(engine::IsOccluded(scene->physics(), source, ears));
    EXPECT_FALSE(engine::IsOccluded(scene->physics(), source, {3, 1.6f, 6}));  // beside it, past the wall
}

TEST(LimiterTest, QuietSoundPassesUnchanged) {
    engine::Limiter limiter(1000);
    std::vector<float> samples{0.1f, -0.2f, 0.5f, -0.5f, 0.88f, -0.3f};
    const std::vector<float> before = samples;
    limiter.Process(samples.data(), 3, 2);
    EXPECT_EQ(samples, before);
}

TEST(LimiterTest, ALoudMixNeverPassesTheCeilingAndRecoversAfter) {
    engine::Limiter limiter(1000, 0.89f, 0.1f);
    std::vector<float> loud(2000);
    for (size_t i = 0; i < loud.size(); ++i) {
        loud[i] = 3.0f * std::sin(static_cast<float>(i) * 0.3f);
    }
    limiter.Process(loud.data(), 1000, 2);
    for (const float sample : loud) {
        EXPECT_LE(std::abs(sample), 0.89f + 1e-6f);
    }
    EXPECT_LT(limiter.gain(), 0.35f);
    std::vector<float> quiet(2000, 0.1f);  // a second of quiet: ten release times
    limiter.Process(quiet.data(), 1000, 2);
    EXPECT_GT(limiter.gain(), 0.999f);
}

}  // namespace
