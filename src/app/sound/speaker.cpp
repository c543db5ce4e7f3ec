#include "app/sound/speaker.h"

#include <ostream>

#include <SDL.h>

#include "app/sound/mixer.h"

namespace app {

namespace {

constexpr Uint32 kFrameBytes = Mixer::kChannels * sizeof(float);
// How far ahead of the device the queue is kept: enough to ride out a slow frame, short enough that a
// footstep is heard with the step.
constexpr Uint32 kAheadFrames = 3072;

}  // namespace

Speaker::Speaker(std::ostream& errors) {
    SDL_AudioSpec wanted{};
    wanted.freq = Mixer::kFrequency;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = Mixer::kChannels;
    wanted.samples = 1024;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
        (device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0)) == 0) {
        errors << "hideout: no sound device (" << SDL_GetError() << "); playing silent\n";
        return;
    }
    buffer_.resize(static_cast<size_t>(kAheadFrames) * Mixer::kChannels);
    SDL_PauseAudioDevice(device_, 0);
}

Speaker::~Speaker() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void Speaker::Feed(Mixer& mixer) {
    if (device_ == 0) {
        return;
    }
    const Uint32 queued = SDL_GetQueuedAudioSize(device_) / kFrameBytes;
    if (queued >= kAheadFrames) {
        return;
    }
    const Uint32 frames = kAheadFrames - queued;
    mixer.Render(buffer_.data(), static_cast<int>(frames));
    SDL_QueueAudio(device_, buffer_.data(), frames * kFrameBytes);
}

}  // namespace app
