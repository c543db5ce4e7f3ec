/*
 * Checks when the audio trigger counts a source as heard and which source it hands to a seek
 * state. The trigger lists the audio sources on and below the finder's objects, reads two samples
 * at the playing position of each, fades them by distance and holds if the magnitude of either is
 * still above 0.01. When that list is built depends on audioCachePoint, so the order of adding
 * players, calling Init and calling Evaluate matters throughout. Playback state, clip and position
 * are read at evaluation and need no new Init.
 */
#include "agent/triggers/audio_trigger.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "agent/agent_arena.h"
#include "agent/states/seek_state.h"
#include "engine/media/media.h"

namespace {

using engine::AudioRolloffMode;
using Mindrel::AudioTrigger;
using Mindrel::CachePoint;

class AudioTriggerTest : public agent_test::AgentArena {
protected:
    // The media code keeps static state, which outlives a single test; resetting it in the
    // constructor gives each test a fresh start.
    AudioTriggerTest() : AgentArena(agent_test::kLoneBrain) { engine::ResetMediaStatics(); }

    // A playing source on `object` with a mono clip of these samples; one sample a second, so that frames
    // of a test do not move it on.
    static engine::AudioSource& Play(engine::SceneObject& object, std::vector<float> samples,
                                     AudioRolloffMode mode = AudioRolloffMode::Logarithmic) {
        auto& source = object.AddComponent<engine::AudioSource>();
        source.clip = std::make_shared<engine::AudioClip>("sound", 1, 1, std::move(samples));
        source.rolloffMode = mode;
        source.Play();
        return source;
    }
    // A player `distance` units ahead of the brain, playing the samples.
    engine::AudioSource& PlayerPlaying(float distance, std::vector<float> samples,
                                       AudioRolloffMode mode = AudioRolloffMode::Logarithmic) {
        return Play(AddKnownPlayer({0, 0, distance}), std::move(samples), mode);
    }
    // The cache point must be set before Init, which builds the source list. With the default
    // StateChanged, sources have to exist before this is called; one added later is heard only
    // after another Init.
    AudioTrigger& Trigger(CachePoint cachePoint = CachePoint::StateChanged) {
        auto& trigger = AddTrigger<AudioTrigger>();
        trigger.audioCachePoint = cachePoint;
        Init(trigger);
        return trigger;
    }
};

struct HearingCase {
    const char* name;
    AudioRolloffMode mode;  // linear sources fade from 1 to 11 units
    float distance;
    std::vector<float> samples;  // the two read at the source's position
    bool expected;
};

class HearingTest : public AudioTriggerTest, public testing::WithParamInterface<HearingCase> {};

// The roll-off distances are set on the source after it has started to play but before the trigger
// exists, so they are in place at the only evaluation.
TEST_P(HearingTest, AttenuatesByRollOffMode) {
    const HearingCase& c = GetParam();
    engine::AudioSource& source = PlayerPlaying(c.distance, c.samples, c.mode);
    source.minDistance = 1;
    source.maxDistance = 11;
    EXPECT_EQ(Trigger().Evaluate(*brain), c.expected);
}

constexpr AudioRolloffMode kLog = AudioRolloffMode::Logarithmic;
constexpr AudioRolloffMode kLinear = AudioRolloffMode::Linear;

INSTANTIATE_TEST_SUITE_P(
    Cases, HearingTest,
    testing::Values(HearingCase{"LogSixUnitsAFifth", kLog, 6, {0.1f, 0}, true},
                    HearingCase{"LogTwelveUnitsAnEleventh", kLog, 12, {0.1f, 0}, false},
                    HearingCase{"LogTwoUnitsIsNotFaded", kLog, 2, {0.011f, 0}, true},
                    HearingCase{"LogCloseIsNotFaded", kLog, 0.5f, {0.011f, 0}, true},
                    HearingCase{"AtTheLevelIsNotHeard", kLog, 1, {0.01f, 0.01f}, false},
                    HearingCase{"ANegativeSampleCountsByMagnitude", kLog, 6, {-0.1f, 0}, true},
                    HearingCase{"TheSecondSampleCountsToo", kLog, 6, {0.02f, 0.1f}, true},
                    HearingCase{"LinearHalfWayHalves", kLinear, 6, {0.1f, 0}, true},
                    HearingCase{"LinearHalfWayTooQuiet", kLinear, 6, {0.019f, 0}, false},
                    HearingCase{"LinearWithinTheMinimum", kLinear, 0.5f, {0.011f, 0}, true},
                    HearingCase{"LinearBeyondTheMaximum", kLinear, 20, {1, 1}, false},
                    HearingCase{"Silence", kLog, 1, {0, 0}, false}),
    [](const testing::TestParamInfo<HearingCase>& info) { return info.param.name; });

TEST_F(AudioTriggerTest, ReadsTheSamplesAtTheSourcesPosition) {
    engine::AudioSource& source = PlayerPlaying(3, {0, 0, 0.5f, 0.5f});
    AudioTrigger& trigger = Trigger();
    EXPECT_FALSE(trigger.Evaluate(*brain));
    // Moving the position is enough to change the result. Position 2 reads the pair 0.5 and 0.5,
    // while position 3 of 4 samples leaves just one, which counts as not heard.
    source.SetTimeSamples(2);
    EXPECT_TRUE(trigger.Evaluate(*brain));
    source.SetTimeSamples(3);
    EXPECT_FALSE(trigger.Evaluate(*brain)) << "one sample left: too short to read two";
}

// One trigger is asked again after each change without a new Init, so a listed source may stop,
// start again or lose its clip, and the next evaluation has to cope with it.
TEST_F(AudioTriggerTest, HearsOnlyPlayingSourcesWithAClip) {
    engine::AudioSource& source = PlayerPlaying(3, {1, 1});
    AudioTrigger& trigger = Trigger();
    source.Stop();
    EXPECT_FALSE(trigger.Evaluate(*brain));
    source.Play();
    EXPECT_TRUE(trigger.Evaluate(*brain));
    source.clip = nullptr;
    EXPECT_FALSE(trigger.Evaluate(*brain));
}

// Even at position 0 the pair cannot be read from a clip this short, so full volume does not help.
TEST_F(AudioTriggerTest, AClipOfOneSampleIsNotHeard) {
    PlayerPlaying(3, {1});
    EXPECT_FALSE(Trigger().Evaluate(*brain));
}

TEST_F(AudioTriggerTest, HearsSourcesBelowTheTaggedObjects) {
    engine::SceneObject& player = AddKnownPlayer({0, 0, 3});
    // The source sits on a child node, which is reached only by searching down from the player
    // that the finder yields.
    engine::SceneObject& hand = scene->Create("Hand", &player.node());
    Play(hand, {1, 1});
    EXPECT_TRUE(Trigger().Evaluate(*brain));
}

TEST_F(AudioTriggerTest, TheNearestAudibleSourceIsPinned) {
    auto& seek = AddState<Mindrel::SeekState>("Seek");
    engine::AudioSource& far = PlayerPlaying(8, {1, 1});
    // At 2 units nothing is faded, but 0.005 is below the level, so this nearer source must be
    // passed over and not merely lose by distance.
    PlayerPlaying(2, {0.005f, 0});
    AudioTrigger& trigger = Trigger();
    trigger.setAudioTransformAsSeekTarget = true;
    trigger.seekState = seek;
    EXPECT_TRUE(trigger.Evaluate(*brain));
    EXPECT_EQ(seek.seekTarget.get(), &far.node()) << "the nearer one is too quiet";

    engine::AudioSource& loudNear = PlayerPlaying(4, {1, 1});
    // The list was built before the third player came, so it takes another Init for the source at
    // 4 units to replace the one at 8.
    Init(trigger);
    EXPECT_TRUE(trigger.Evaluate(*brain));
    EXPECT_TRUE(seek.specifySeekTarget);
    EXPECT_EQ(seek.seekTarget.get(), &loudNear.node());
}

// Pinning is an extra step after hearing: with the flag on and seekState left empty, the trigger
// must skip it and still report true.
TEST_F(AudioTriggerTest, WithoutASeekStateItFiresWithoutPinning) {
    PlayerPlaying(3, {1, 1});
    AudioTrigger& trigger = Trigger();
    trigger.setAudioTransformAsSeekTarget = true;
    EXPECT_TRUE(trigger.Evaluate(*brain));
}

// Both triggers are initialised before the source exists. The EveryFrame one hears it on its first
// evaluation, so its list is rebuilt before listening.
TEST_F(AudioTriggerTest, TheSourceListIsRebuiltAtItsCachePoint) {
    AudioTrigger& onEntry = Trigger(CachePoint::StateChanged);
    AudioTrigger& everyFrame = Trigger(CachePoint::EveryFrame);
    PlayerPlaying(3, {1, 1});
    EXPECT_FALSE(onEntry.Evaluate(*brain)) << "the source came after the entry";
    EXPECT_TRUE(everyFrame.Evaluate(*brain));
    Init(onEntry);
    EXPECT_TRUE(onEntry.Evaluate(*brain));
}

TEST_F(AudioTriggerTest, AtWakeItKeepsTheSourcesFoundAsItWoke) {
    engine::AudioSource& first = PlayerPlaying(3, {1, 1});
    engine::SceneObject& holder = scene->Create("Holder", &enemy->node());
    // Adding the trigger to an inactive object delays its waking until audioCachePoint is set, so
    // the AtWake list is built on activation, when the first player is already there.
    holder.SetActive(false);
    auto& trigger = holder.AddComponent<AudioTrigger>();
    trigger.audioCachePoint = CachePoint::AtWake;
    holder.SetActive(true);
    Init(trigger);
    EXPECT_TRUE(trigger.Evaluate(*brain));
    first.Stop();
    PlayerPlaying(5, {1, 1});
    // A new Init must not rebuild an AtWake list: the listed source has stopped and the playing
    // one is not in it, so the result is false.
    Init(trigger);
    EXPECT_FALSE(trigger.Evaluate(*brain)) << "the later source is not listed";
    EXPECT_EQ(trigger.GetDisplayName(), "Audio Trigger");
}

}  // namespace
