/*
 * Checks sound loading, reading, volume settings and playback position. Most loading tests write
 * bytes into a temporary folder, pass the path to AudioClip and inspect the clip or the error that
 * comes back; the WAV bytes are synthesised, the Ogg bytes come from a tone stored beside the
 * tests. Two table-driven suites hold the accepted WAV formats and the refused files, and the
 * second is instantiated once for WAV and once for Ogg. The playback tests put an AudioSource in a
 * test world, step it by fixed amounts of time and compare its position in sample frames.
 */
#include <cmath>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "engine/media/audio_clip.h"
#include "engine/media/audio_source.h"
#include "engine/media/audio_stream.h"
#include "engine/media/audio_volumes.h"
#include "engine/media/wav_bytes.h"
#include "engine/preferences.h"
#include "support/test_world.h"

namespace {

using engine::AudioClip;
using engine::AudioClipPtr;
using engine::AudioSource;

using wav_bytes::Chunk;
using wav_bytes::Format;
using wav_bytes::FormatChunk;
using wav_bytes::kExtensible;
using wav_bytes::kFloat;
using wav_bytes::kPcm;
using wav_bytes::Riff;
using wav_bytes::Wav;

class AudioClipTest : public testing_support::WorldTest {
protected:
    testing_support::TempFolder folder;
};

// One WAV encoding and the largest error a value may show after being written and read back. The
// integer formats lose precision; the float ones have tolerance 0, so they must come back exactly.
struct FormatCase {
    const char* name;
    Format format;
    float tolerance;
};

class WavFormatTest : public AudioClipTest, public testing::WithParamInterface<FormatCase> {};

TEST_P(WavFormatTest, LoadsAndReadsBackFromAnOffset) {
    const FormatCase& c = GetParam();
    // Six values divide evenly into six mono or three stereo frames. In stereo they interleave as
    // (0, 0.5), (-0.5, 0.25), (-1, 0.75).
    const std::vector<float> samples{0, 0.5f, -0.5f, 0.25f, -1, 0.75f};
    const auto file = folder.Write("step.wav", Wav(c.format, samples));

    AudioClipPtr clip;
    const engine::Status status = AudioClip::LoadFile(file, clip);
    ASSERT_TRUE(status.ok()) << status.message();

    EXPECT_EQ(clip->name(), "step");
    EXPECT_EQ(clip->channels(), c.format.channels);
    // No case names a rate, so 8000 has to match what Wav writes into the header.
    EXPECT_EQ(clip->frequency(), 8000);
    EXPECT_EQ(clip->samples(), 6 / c.format.channels);
    EXPECT_FLOAT_EQ(clip->length(), clip->samples() / 8000.0f);
    // 9 lies outside the range of the samples, so a GetData that reports success without writing
    // would still fail below.
    float read[2] = {9, 9};
    const int offset = 2 / c.format.channels;  // the sample frame that starts with the third value
    // The count is in single values while the offset is in frames: two values from frame 2 in
    // mono, or from frame 1 in stereo, are both samples[2] and samples[3].
    ASSERT_TRUE(clip->GetData(read, 2, offset));
    EXPECT_NEAR(read[0], samples[2], c.tolerance);
    EXPECT_NEAR(read[1], samples[3], c.tolerance);
}

INSTANTIATE_TEST_SUITE_P(Formats, WavFormatTest,
                         testing::Values(FormatCase{"Pcm8Mono", {kPcm, 1, 8}, 1.0f / 127},
                                         FormatCase{"Pcm16Stereo", {kPcm, 2, 16}, 1.0f / 32767},
                                         FormatCase{"Pcm24Mono", {kPcm, 1, 24}, 1e-6f},
                                         FormatCase{"Pcm32Stereo", {kPcm, 2, 32}, 1e-6f},
                                         FormatCase{"Float32Mono", {kFloat, 1, 32}, 0},
                                         FormatCase{"Float32Extensible", {kExtensible, 2, 32}, 0}),
                         [](const testing::TestParamInfo<FormatCase>& info) { return info.param.name; });

struct BadCase {
    const char* name;
    // A plain function pointer, which the lambdas convert to because they capture nothing. The
    // bytes are made when the test runs, so the Ogg cases open their file then and not while the
    // cases are being registered.
    std::string (*bytes)();
    const char* fault;
    // The extension matters: valid WAV bytes under an .ogg name are refused as "not an Ogg file".
    // The WAV cases rely on this default, and the Ogg cases override it.
    const char* file = "bad.wav";
};

class BadSoundFileTest : public AudioClipTest, public testing::WithParamInterface<BadCase> {};

// A refusal has to name the full path and contain the case's fragment of text, and it must leave
// the caller's pointer null. Fragments are matched anywhere in the message, so the wording around
// them is free to change.
TEST_P(BadSoundFileTest, IsRefusedAtLoadWithItsPathAndWhatIsWrong) {
    const BadCase& c = GetParam();
    const auto file = folder.Write(c.file, c.bytes());
    AudioClipPtr clip;
    const engine::Status status = AudioClip::LoadFile(file, clip);
    EXPECT_FALSE(status.ok());
    EXPECT_NE(status.message().find(file.string()), std::string::npos) << status.message();
    EXPECT_NE(status.message().find(c.fault), std::string::npos) << status.message();
    EXPECT_EQ(clip, nullptr);
}

const std::vector<float> kSome{0.1f, 0.2f, 0.3f, 0.4f};

INSTANTIATE_TEST_SUITE_P(
    Wav, BadSoundFileTest,
    testing::Values(BadCase{"Empty", [] { return std::string(); }, "not a WAV file"},
                    BadCase{"WrongMagic",
                            [] {
                                // Replaces only the first four bytes, so the magic is the one
                                // thing that can cause the refusal.
                                return "RIFX" + Wav({kPcm, 1, 16}, kSome).substr(4);
                            },
                            "not a WAV file"},
                    BadCase{"Truncated",
                            [] {
                                const std::string whole = Wav({kPcm, 1, 16}, kSome);
                                // With three bytes gone, the sizes declared in the header promise
                                // more than the file holds.
                                return whole.substr(0, whole.size() - 3);
                            },
                            "truncated"},
                    BadCase{"Compressed",
                            [] {
                                return Wav({2, 1, 4}, {});
                            },
                            "unsupported sample format"},
                    BadCase{"TwelveBits",
                            [] {
                                // PCM itself is accepted at 8, 16, 24 and 32 bits, so here it is
                                // the depth alone that is refused.
                                return Wav({kPcm, 1, 12}, {});
                            },
                            "unsupported sample format"},
                    BadCase{"NoChannels",
                            [] {
                                return Wav({kPcm, 0, 16}, {});
                            },
                            "no channels"},
                    BadCase{"SixChannels",
                            [] {
                                return Wav({kPcm, 6, 16}, {});
                            },
                            "only mono and stereo"},
                    BadCase{"NoData",
                            [] {
                                return Riff(FormatChunk({kPcm, 1, 16}));
                            },
                            "no data chunk"},
                    BadCase{"NoFormat", [] { return Riff(Chunk("data", "ab")); }, "no format chunk"},
                    BadCase{"PartialFrame",
                            [] {
                                // A frame of two 16-bit channels takes 4 bytes, so 6 bytes end
                                // halfway through the second frame.
                                return Riff(FormatChunk({kPcm, 2, 16}) + Chunk("data", std::string(6, '\0')));
                            },
                            "inside a sample frame"}),
    [](const testing::TestParamInfo<BadCase>& info) { return info.param.name; });

TEST_F(AudioClipTest, MissingFileIsAnError) {
    AudioClipPtr clip;
    const engine::Status status = AudioClip::LoadFile(folder.path() / "none.wav", clip);
    EXPECT_FALSE(status.ok());
    EXPECT_NE(status.message().find("cannot open"), std::string::npos);
}

// Six values in two channels make three frames, so valid offsets run from 0 to 2. A read that
// doesn't fit is refused as a whole instead of being shortened.
TEST_F(AudioClipTest, ReadingPastTheEndIsRefused) {
    const AudioClip clip("beep", 2, 100, {1, 2, 3, 4, 5, 6});
    float read[4] = {};
    // Frame 2 holds the last two values, 5 and 6, so this read ends exactly at the end of the
    // clip.
    EXPECT_TRUE(clip.GetData(read, 2, 2));
    EXPECT_EQ(read[1], 6);
    // Four values from frame 2 would need a frame 3 that doesn't exist.
    EXPECT_FALSE(clip.GetData(read, 4, 2));
    EXPECT_FALSE(clip.GetData(read, 1, 3));
    EXPECT_FALSE(clip.GetData(read, 1, -1));
}

// Two loads of one path must yield the same object, not equal copies. `first` is still held during
// the second load, so the test doesn't show whether the cache would keep an unused clip alive.
TEST_F(AudioClipTest, CachedLoadSharesTheClip) {
    const auto file = folder.Write("music.wav", Wav({kPcm, 1, 16}, kSome));
    AudioClipPtr first, second;
    ASSERT_TRUE(AudioClip::Load(file, first).ok());
    ASSERT_TRUE(AudioClip::Load(file, second).ok());
    EXPECT_EQ(first, second);
}

// A half-second 440 Hz tone at half scale, mono, 22050 Hz, made with
// `sox -R -n -r 22050 -c 1 tone.ogg synth 0.5 sine 440 vol 0.5`: three pages, the last at byte 3452.
std::string ToneOgg() {
    // The path is relative, so the tests must run from the directory that contains `tests`. If the
    // file can't be opened the result is an empty string, and the tests that load the tone then
    // fail.
    std::ifstream in("tests/engine/media/tone.ogg", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The value the tone should have at a frame: a sine of amplitude 0.5 whose period is 22050 / 440,
// about 50 frames.
float Tone(int frame) {
    return 0.5f * std::sin(2 * 3.14159265f * 440 * static_cast<float>(frame) / 22050);
}

TEST_F(AudioClipTest, AnOggVorbisFileStaysEncodedAndDecodesAsItIsRead) {
    AudioClipPtr clip;
    const engine::Status status = AudioClip::LoadFile(folder.Write("tone.ogg", ToneOgg()), clip);
    ASSERT_TRUE(status.ok()) << status.message();
    EXPECT_EQ(clip->name(), "tone");
    EXPECT_TRUE(clip->streamed());
    // A streamed clip keeps no decoded samples, so code that needs them has to go through GetData
    // or an AudioStream.
    EXPECT_TRUE(clip->data().empty());
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->frequency(), 22050);
    // Half a second at 22050 Hz is 11025 frames.
    EXPECT_EQ(clip->samples(), 11025);

    float read[2] = {};
    // The read at 5000 takes frames 5000 and 5001, so 5002 carries straight on, while 100 makes
    // the decoder go back.
    for (const int frame : {5000, 5002, 100}) {  // in order, then back
        ASSERT_TRUE(clip->GetData(read, 2, frame)) << frame;
        // Vorbis is lossy, so the decoded tone only comes close to the computed sine.
        EXPECT_NEAR(read[0], Tone(frame), 0.02f) << frame;
        EXPECT_NEAR(read[1], Tone(frame + 1), 0.02f) << frame;
    }
    // Frame 11024 is the last one, so a second value from there lies past the end.
    EXPECT_FALSE(clip->GetData(read, 2, 11024));
}

// Runs the same checks on an encoded clip and on one held in memory, since a stream must behave
// alike over both.
TEST_F(AudioClipTest, AStreamReadsOnFromItsPositionAndWrapsRoundForALoop) {
    AudioClipPtr ogg;
    ASSERT_TRUE(AudioClip::LoadFile(folder.Write("tone.ogg", ToneOgg()), ogg).ok());
    const auto wav = std::make_shared<const AudioClip>("ramp", 1, 100, std::vector<float>{0, 1, 2, 3, 4});
    for (const AudioClipPtr& clip : {ogg, AudioClipPtr(wav)}) {
        engine::AudioStream stream(clip);
        const int last = clip->samples() - 1;
        // Starts two frames before the end. For the ramp that is frame 3, so a looping read of
        // four gives 3, 4, 0, 1.
        stream.Seek(last - 1);
        std::vector<float> read(4, 9);
        EXPECT_EQ(stream.Read(read.data(), 4, true), 4) << clip->name();
        float expected[4];
        // GetData refuses to cross the end, so the expected values are fetched in two parts: the
        // last two frames, then the first two.
        ASSERT_TRUE(clip->GetData(expected, 2, last - 1));
        ASSERT_TRUE(clip->GetData(expected + 2, 2, 0));
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(read[static_cast<size_t>(i)], expected[i], 1e-4f) << clip->name() << " at " << i;
        }
        stream.Seek(last - 1);
        // Without looping the stream returns the two frames that are left, and after that 0, which
        // is how a caller learns that the clip has ended.
        EXPECT_EQ(stream.Read(read.data(), 4, false), 2) << clip->name();
        EXPECT_EQ(stream.Read(read.data(), 4, false), 0) << clip->name();
    }
}

// The cut points follow the page layout: the second page starts at byte 58 and the last at 3452.
// Keeping 4000 bytes leaves 548 bytes of an unfinished last page, while keeping 3452 leaves whole
// pages with the last one missing.
INSTANTIATE_TEST_SUITE_P(
    Ogg, BadSoundFileTest,
    testing::Values(BadCase{"CutInsideThePage", [] { return ToneOgg().substr(0, 4000); },
                            "truncated: the page at byte 3452 runs past the end", "bad.ogg"},
                    BadCase{"CutAtAPage", [] { return ToneOgg().substr(0, 3452); },
                            "truncated: the stream ends without its last page", "bad.ogg"},
                    BadCase{"Damaged",
                            [] {
                                std::string bytes = ToneOgg();
                                // Flips one bit inside the page that runs from byte 58 to 3451.
                                // The length and page headers stay intact, so it is the checksum
                                // that reveals the damage.
                                bytes[1000] = static_cast<char>(bytes[1000] ^ 0x40);
                                return bytes;
                            },
                            "damaged: the page at byte 58 fails its checksum", "bad.ogg"},
                    BadCase{"AWavFileCalledOgg",
                            [] {
                                return Wav({kPcm, 1, 16}, kSome);
                            },
                            "not an Ogg file", "bad.ogg"},
                    BadCase{"TrailingBytes", [] { return ToneOgg() + "junk"; },
                            "data after the end of the stream", "bad.ogg"},
                    BadCase{"OnlyTheFirstPage", [] { return ToneOgg().substr(0, 58); },
                            "truncated: the stream ends", "bad.ogg"}),
    [](const testing::TestParamInfo<BadCase>& info) { return info.param.name; });

TEST_F(AudioClipTest, AFileOfNeitherKindIsRefused) {
    AudioClipPtr clip;
    const engine::Status status = AudioClip::LoadFile(folder.Write("notes.wav", "just some text"), clip);
    EXPECT_FALSE(status.ok());
    EXPECT_NE(status.message().find("not a WAV file"), std::string::npos) << status.message();
}

// A group's gain is its own volume times the master volume. Values are limited to 0 to 1 on the
// way out as well as in, because preferences can also be written without SetVolume.
TEST(AudioVolumesTest, DefaultsStoredValuesAndTheGainOfEachGroup) {
    engine::Preferences preferences;
    EXPECT_FLOAT_EQ(engine::GetVolume(preferences, engine::Volume::Master), 1);
    EXPECT_FLOAT_EQ(engine::GroupGain(preferences, engine::AudioGroup::Music), 1);
    ASSERT_TRUE(engine::SetVolume(preferences, engine::Volume::Master, 0.5f).ok());
    ASSERT_TRUE(engine::SetVolume(preferences, engine::Volume::Music, 0.4f).ok());
    ASSERT_TRUE(engine::SetVolume(preferences, engine::Volume::Effects, 7).ok());  // kept to the range
    EXPECT_FLOAT_EQ(preferences.GetFloat("MusicVolume"), 0.4f);
    // 0.5 for the master times 0.4 for music gives 0.2. Effects was stored as 7, counts as 1 and
    // so gives 0.5.
    EXPECT_FLOAT_EQ(engine::GroupGain(preferences, engine::AudioGroup::Music), 0.2f);
    EXPECT_FLOAT_EQ(engine::GroupGain(preferences, engine::AudioGroup::Effects), 0.5f);
    // NaN has no nearest value in the range, so it is refused where 7 was clamped.
    EXPECT_FALSE(engine::SetVolume(preferences, engine::Volume::Master, std::nanf("")).ok());
    ASSERT_TRUE(preferences.SetString("EffectsVolume", "loud").ok());  // written by something else
    // A stored value of the wrong type counts as absent and gives the default of 1.
    EXPECT_FLOAT_EQ(engine::GetVolume(preferences, engine::Volume::Effects), 1);
    ASSERT_TRUE(preferences.SetFloat("MasterVolume", -3).ok());
    // -3 went in past SetVolume, so the limit has to be applied when reading.
    EXPECT_FLOAT_EQ(engine::GetVolume(preferences, engine::Volume::Master), 0);
}

struct PlaybackCase {
    const char* name;
    bool loop;
    float pitch;
    int frames;  // of 0.1 s
    bool playing;
    int sample;
};

class AudioSourceTest : public testing_support::WorldTest {};

class PlaybackTest : public AudioSourceTest, public testing::WithParamInterface<PlaybackCase> {};

// The expected position is steps × 0.1 s × 1000 Hz × the size of the pitch, wrapped or reset at
// the end of the clip.
TEST_P(PlaybackTest, SamplePositionAdvancesAndStopsAtTheEnd) {
    const PlaybackCase& c = GetParam();
    auto& source = scene->Create("Speaker").AddComponent<AudioSource>();
    // 1000 frames at 1000 Hz, so one step at pitch 1 moves 100 frames.
    source.clip = std::make_shared<const AudioClip>("tone", 1, 1000, std::vector<float>(1000, 0.5f));  // 1 s
    source.loop = c.loop;
    source.pitch = c.pitch;
    source.Play();

    Frames(c.frames, 0.1f);

    EXPECT_EQ(source.isPlaying(), c.playing);
    // One frame of slack absorbs the rounding of repeated 0.1f steps.
    EXPECT_NEAR(source.timeSamples(), c.sample, 1);
}

// Pitch -0.5 over four steps gives 4 × 100 × 0.5 = 200. Eleven steps would reach 1100, past the
// end, so the source stops and returns to 0. Thirteen looping steps reach 1300 and wrap to 300.
INSTANTIATE_TEST_SUITE_P(Cases, PlaybackTest,
                         testing::Values(PlaybackCase{"Advances", false, 1, 3, true, 300},
                                         PlaybackCase{"PitchSpeedsUp", false, 2, 3, true, 600},
                                         PlaybackCase{"NegativePitchCountsAsPositive", false, -0.5f, 4, true,
                                                      200},
                                         PlaybackCase{"StopsAtTheEnd", false, 1, 11, false, 0},
                                         PlaybackCase{"LoopWraps", true, 1, 13, true, 300}),
                         [](const testing::TestParamInfo<PlaybackCase>& info) { return info.param.name; });

TEST_F(AudioSourceTest, PlaysOnInRealTimeWhileGameTimeStands) {
    auto& source = scene->Create("Speaker").AddComponent<AudioSource>();
    // 2000 values in two channels are 1000 frames. The 200 expected below therefore also shows
    // that the position counts frames; counting values would give 400.
    source.clip = std::make_shared<const AudioClip>("tone", 2, 1000, std::vector<float>(2000, 0));
    source.Play();
    world.SetTimeScale(0);
    Frames(2, 0.1f);
    EXPECT_NEAR(source.timeSamples(), 200, 1);
}

// The count goes up at each Play, even on a source that is already playing, and at each jump.
// Letting time pass leaves it alone.
TEST_F(AudioSourceTest, EveryStartAndJumpIsACueForTheMixer) {
    auto& source = scene->Create("Speaker").AddComponent<AudioSource>();
    source.clip = std::make_shared<const AudioClip>("tone", 1, 1000, std::vector<float>(1000, 0));
    // Taken as a baseline so that the test doesn't depend on where the count starts.
    const uint32_t before = source.cueCount();
    source.Play();
    world.Step(0.1f);
    EXPECT_EQ(source.cueCount(), before + 1);  // playing on is no cue
    source.Play();
    source.SetTimeSamples(500);
    EXPECT_EQ(source.cueCount(), before + 3);
}

// Play without a clip must be harmless, and so must the step after it, which has nothing to
// advance through.
TEST_F(AudioSourceTest, WithoutClipDoesNotPlay) {
    auto& source = scene->Create("Speaker").AddComponent<AudioSource>();
    source.Play();
    world.Step(0.1f);
    EXPECT_FALSE(source.isPlaying());
}

}  // namespace
