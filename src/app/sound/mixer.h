// The scene's playing audio sources mixed by OpenAL Soft as the player hears them from the main camera:
// 3-D sources placed around the head (HRTF) at the loudness and muffling engine::Hear gives them, 2-D ones
// (music, the interface) flat, each under the player's volumes, and the whole through the master limiter.
// The mix is rendered on demand (OpenAL Soft's loopback device), so the window's speaker and a recording
// of a headless run hear exactly the same.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <vector>

#include "engine/media/audio_mix.h"
#include "engine/media/audio_stream.h"
#include "engine/ref.h"

namespace engine {
class AudioSource;
class World;
}  // namespace engine

namespace app {

class Mixer {
public:
    static constexpr int kFrequency = 44100;
    static constexpr int kChannels = 2;

    // Without OpenAL Soft's loopback device the mixer stays silent after one line on `errors`.
    explicit Mixer(std::ostream& errors);
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    bool open() const { return device_ != nullptr; }

    // Starts, places and stops voices to match the world's sources; `seconds` of real time have passed since
    // the last update (how far the muffling of a source that went behind a wall has followed it).
    void Update(engine::World& world, float seconds);
    // The next `frames` stereo frames of the mix, interleaved, limited to below full scale.
    void Render(float* out, int frames);

private:
    struct Voice;

    void OpenDevice(std::ostream& errors);
    Voice* VoiceOf(const engine::AudioSource& source);
    Voice* FreeVoice();
    void Start(Voice& voice, engine::AudioSource& source);
    void Place(Voice& voice, engine::World& world, const engine::ListenerPose& listener, float seconds);
    void Refill(Voice& voice);

    struct DeviceCloser {
        void operator()(void* device) const;
    };
    std::unique_ptr<void, DeviceCloser> device_;
    void* context_ = nullptr;
    std::vector<std::unique_ptr<Voice>> voices_;
    std::vector<engine::AudioSource*> sources_;  // scratch for the scene's search
    std::vector<float> scratch_;                 // one buffer's decoded samples
    engine::Limiter limiter_{kFrequency};
};

}  // namespace app
