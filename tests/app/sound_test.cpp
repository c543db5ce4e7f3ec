// What the player hears through the front end: an enemy of the level walking past the listener from left to
// right, recorded to a file, leads in the left ear and then in the right, louder as it passes; the window's
// speaker goes silent after one line without a device and plays through SDL's disk driver; a recording
// that cannot be written is refused.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "agent/mindrels.h"
#include "app/sound/mixer.h"
#include "app/sound/recorder.h"
#include "app/sound/speaker.h"
#include "engine/engine.h"
#include "engine/media/audio_volumes.h"
#include "kit/player.h"
#include "support/test_world.h"

namespace {

constexpr float kFrame = 1.0f / 60;

// The two channels of a stereo clip.
struct Ears {
    std::vector<float> left, right;
};

Ears Split(const engine::AudioClip& clip) {
    Ears ears;
    for (size_t frame = 0; frame < static_cast<size_t>(clip.samples()); ++frame) {
        ears.left.push_back(clip.data()[frame * 2]);
        ears.right.push_back(clip.data()[frame * 2 + 1]);
    }
    return ears;
}

// Above about 1 kHz (a first-order high-pass), where the head's shadow makes one ear louder than the other:
// a heavy footstep's thump is heard alike by both.
std::vector<float> HighBand(const std::vector<float>& samples) {
    constexpr float kPass = 0.875f;  // 1 kHz at 44.1 kHz
    std::vector<float> high(samples.size());
    for (size_t i = 1; i < samples.size(); ++i) {
        high[i] = kPass * (high[i - 1] + samples[i] - samples[i - 1]);
    }
    return high;
}

// Root mean square over windows of `window` samples.
std::vector<float> Loudness(const std::vector<float>& samples, size_t window) {
    std::vector<float> rms;
    for (size_t first = 0; first + window <= samples.size(); first += window) {
        double sum = 0;
        for (size_t i = first; i < first + window; ++i) {
            sum += static_cast<double>(samples[i]) * samples[i];
        }
        rms.push_back(static_cast<float>(std::sqrt(sum / static_cast<double>(window))));
    }
    return rms;
}

// The window a channel is loudest in on the whole, weighted by its energy.
float Centre(const std::vector<float>& rms) {
    double weighted = 0, total = 0;
    for (size_t i = 0; i < rms.size(); ++i) {
        weighted += static_cast<double>(i) * rms[i] * rms[i];
        total += static_cast<double>(rms[i]) * rms[i];
    }
    return total > 0 ? static_cast<float>(weighted / total) : 0;
}

float Mean(const std::vector<float>& values, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i) {
        sum += values[i];
    }
    return static_cast<float>(sum / static_cast<double>(to - from));
}

// How many samples the right ear hears the samples from `from` to `to` later than the left (negative:
// earlier), up to a millisecond: the lag at which the two agree best.
int RightLag(const Ears& ears, size_t from, size_t to) {
    int best = 0;
    double bestAgreement = -1;
    for (int lag = -44; lag <= 44; ++lag) {
        double agreement = 0;
        for (size_t i = from; i < to; ++i) {
            agreement += static_cast<double>(ears.left[i]) *
                         ears.right[static_cast<size_t>(static_cast<int>(i) + lag)];
        }
        if (agreement > bestAgreement) {
            bestAgreement = agreement;
            best = lag;
        }
    }
    return best;
}

class WalkPastTest : public testing_support::WorldTest {
protected:
    testing_support::TempFolder folder;
};

// The player stands in the halls facing north; the Stalker, its brain left out, walks across in front of
// it from the kitchen to the east hall, 2 m ahead. Only its footsteps are left to hear: the other enemy, the
// rooms' loops and the music are silenced.
TEST_F(WalkPastTest, AnEnemyWalkingPastLeftToRightLeadsInTheLeftEarThenTheRight) {
    ASSERT_TRUE(world.LoadScene("data/scenes/level.json").ok());
    ASSERT_TRUE(engine::SetVolume(world.preferences(), engine::Volume::Music, 0).ok());
    for (const auto& object : world.scene().objects()) {
        if (object->name().ends_with("Ambience") || object->name() == "Warden") {
            object->SetActive(false);
        }
    }
    kit::Player::Instance()->node().SetPosition({10, 0, 6});
    Frames(2);
    const engine::Camera* camera = engine::Camera::main(world.scene());
    ASSERT_NE(camera, nullptr);
    ASSERT_GT(camera->node().forward().z, 0.99f);

    engine::SceneObject* enemy = world.scene().Find("Stalker");
    enemy->GetComponent<Mindrel::Mindrels>()->SetEnabled(false);
    auto* agent = enemy->GetComponent<engine::NavMeshAgent>();
    agent->speed = 1.8f;
    agent->SetIsStopped(false);
    ASSERT_TRUE(agent->Warp({4, 0, 8}));  // in the kitchen, by the doorway to the hall
    ASSERT_TRUE(agent->SetDestination({14, 0, 8}));

    const auto file = folder.path() / "walk.wav";
    std::ostringstream errors;
    app::Recorder recorder;
    ASSERT_TRUE(recorder.Open(file, errors)) << errors.str();
    const double start = world.time().realTime;
    while (world.time().realTime - start < 7.0) {
        world.Step(kFrame);
        recorder.Frame(world);
    }
    ASSERT_TRUE(recorder.Close().ok());
    EXPECT_LT(glm::distance(enemy->node().position(), glm::vec3(14, 0, 8)), 0.5f);

    engine::AudioClipPtr heard;
    const engine::Status loaded = engine::AudioClip::LoadFile(file, heard);
    ASSERT_TRUE(loaded.ok()) << loaded.message();
    ASSERT_EQ(heard->channels(), 2);
    const Ears ears = Split(*heard);
    const auto second = static_cast<size_t>(heard->frequency());
    const size_t quarter = second / 4;
    const std::vector<float> left = Loudness(HighBand(ears.left), quarter);
    const std::vector<float> right = Loudness(HighBand(ears.right), quarter);
    ASSERT_EQ(left.size(), 28u);
    // The left ear hears it first, the right ear last: louder, and sooner.
    EXPECT_LT(Centre(left) + 2, Centre(right));
    EXPECT_GT(Mean(left, 2, 6), 1.5f * Mean(right, 2, 6));
    EXPECT_GT(Mean(right, 18, 22), 1.5f * Mean(left, 18, 22));
    EXPECT_GT(RightLag(ears, second / 2, second * 3 / 2), 5);
    EXPECT_LT(RightLag(ears, second * 9 / 2, second * 11 / 2), -5);
    // Louder as it passes 2.4 m in front than at its start, 5 m away on the left, in both ears together.
    std::vector<float> mono(ears.left.size());
    for (size_t i = 0; i < mono.size(); ++i) {
        mono[i] = std::hypot(ears.left[i], ears.right[i]);
    }
    const std::vector<float> halves = Loudness(mono, second / 2);
    EXPECT_GT(Mean(halves, 6, 8), 1.3f * Mean(halves, 1, 3));
    const auto peak = std::ranges::max(heard->data(), {}, [](float v) { return std::abs(v); });
    EXPECT_LT(std::abs(peak), 0.9f);  // under the master limiter's ceiling
}

// Sets an environment variable for the life of the object.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const std::string& value) : name_(name) {
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnvironment() { unsetenv(name_); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* name_;
};

TEST(SpeakerTest, WithoutASoundDeviceTheGameGoesOnSilentAfterOneLine) {
    const ScopedEnvironment driver("SDL_AUDIODRIVER", "no-such-driver");
    std::ostringstream errors;
    const app::Speaker speaker(errors);
    EXPECT_FALSE(speaker.open());
    const std::string said = errors.str();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("playing silent"), std::string::npos) << said;
}

// SDL's disk driver writes what the device would play to a file, in real time.
TEST_F(WalkPastTest, TheSpeakerPlaysTheMixThroughSdlsDiskDriver) {
    const auto file = folder.path() / "speaker.raw";
    const ScopedEnvironment driver("SDL_AUDIODRIVER", "disk");
    const ScopedEnvironment output("SDL_DISKAUDIOFILE", file.string());
    engine::SceneObject& speakerObject = scene->Create("Radio");
    auto& source = speakerObject.AddComponent<engine::AudioSource>();
    std::vector<float> tone(4410);
    for (size_t i = 0; i < tone.size(); ++i) {
        tone[i] = 0.5f * std::sin(static_cast<float>(i) * 0.0627f);  // 440 Hz at 44.1 kHz
    }
    source.clip = std::make_shared<const engine::AudioClip>("tone", 1, 44100, tone);
    source.loop = true;
    source.Play();

    std::ostringstream errors;
    app::Mixer mixer(errors);
    {
        app::Speaker speaker(errors);
        ASSERT_TRUE(speaker.open()) << errors.str();
        for (int frame = 0; frame < 30; ++frame) {
            world.Step(kFrame);
            mixer.Update(world, kFrame);
            speaker.Feed(mixer);
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
    }
    std::ifstream written(file, std::ios::binary);
    std::vector<float> samples(8192);
    written.read(reinterpret_cast<char*>(samples.data()),
                 static_cast<std::streamsize>(samples.size() * sizeof(float)));
    samples.resize(static_cast<size_t>(written.gcount()) / sizeof(float));
    ASSERT_GT(samples.size(), 4096u);
    EXPECT_GT(std::ranges::max(samples), 0.2f);
}

TEST_F(WalkPastTest, ARecordingThatCannotBeWrittenIsRefusedWithOneLine) {
    std::ostringstream errors;
    app::Recorder recorder;
    EXPECT_FALSE(recorder.Open(folder.path() / "no-such-folder" / "run.wav", errors));
    EXPECT_NE(errors.str().find("cannot write the sound recording"), std::string::npos) << errors.str();
}

}  // namespace
