/*
 * Each update first frees the mixer channels whose source has gone, stopped or been disabled, then
 * starts a channel for a playing source that has none, and sets volume and panning again for the
 * sources it plays. The index into channels_ is the mixer's own channel number, so the two must
 * stay the same size. Clips are resampled once per pitch step and kept in chunks_, whose memory
 * the mixer reads directly while it plays. If the device fails to open, open_ stays false and
 * updates do nothing.
 */
#include "app/window/sound.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ostream>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/media/audio_source.h"
#include "engine/scene.h"

namespace app {

namespace {

constexpr int kChannels = 32;
constexpr float kPitchStep = 0.05f;  // resampled clips are shared between pitches this close

// Loudness by distance, as the source's roll-off mode describes.
float Attenuation(const engine::AudioSource& source, float distance) {
    // The floor keeps the divisions below away from zero. With a nearest distance of 2 and a
    // farthest of 10, a source 6 away gives 0.5 in linear mode and 2 / 6, about 0.33, otherwise.
    const float nearest = std::max(source.minDistance, 0.01f);
    if (distance <= nearest) {
        return 1;
    }
    if (source.rolloffMode == engine::AudioRolloffMode::Linear) {
        return std::clamp(1 - (distance - nearest) / std::max(source.maxDistance - nearest, 0.01f), 0.0f,
                          1.0f);
    }
    return distance >= source.maxDistance ? 0.0f : nearest / distance;
}

}  // namespace

Sound::Sound(std::ostream& errors) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        errors << "hideout: no sound device (" << Mix_GetError() << "); playing silent\n";
        return;
    }
    Uint16 format = 0;
    int channels = 0;
    // ChunkFor resamples to the rate reported here, so this has to come before the first clip is
    // converted.
    Mix_QuerySpec(&frequency_, &format, &channels);
    Mix_AllocateChannels(kChannels);
    channels_.resize(kChannels);
    open_ = true;
}

Sound::~Sound() {
    if (open_) {
        // The order matters: playback stops before the samples it reads are freed, and the chunks
        // are freed while the mixer is still open.
        Mix_HaltChannel(-1);
        chunks_.clear();
        Mix_CloseAudio();
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Expects a clip with at least one sample, which Update checks, since the last index is found by
// subtracting one. The sign of the pitch is dropped, and a pitch near zero is raised to one step.
// A pitch of 1.02 rounds to step 20 and shares the chunk made for 1.0.
Mix_Chunk* Sound::ChunkFor(const engine::AudioClipPtr& clip, float pitch) {
    const int step = std::max(1, static_cast<int>(std::lround(std::fabs(pitch) / kPitchStep)));
    Converted& converted = chunks_[{clip, step}];
    if (!converted.chunk) {
        // Stereo 16-bit at the device's rate; a higher pitch reads the clip with a longer stride.
        const double stride = static_cast<double>(clip->frequency()) * step * kPitchStep / frequency_;
        // At pitch 1.5, with clip and device at the same rate, the stride is 1.5, so 44100 samples
        // become about 29400 frames and play faster and higher.
        const auto frames =
            std::max<size_t>(1, static_cast<size_t>(clip->samples() / std::max(stride, 1e-6)));
        const auto channels = static_cast<size_t>(std::max(clip->channels(), 1));
        const auto last = static_cast<size_t>(clip->samples() - 1);
        converted.samples.resize(frames * 2);
        for (size_t i = 0; i < frames; ++i) {
            const size_t from =
                std::min(static_cast<size_t>(static_cast<double>(i) * stride), last) * channels;
            // A mono clip gives its one channel to both sides; channels past the second are left
            // out.
            for (size_t side = 0; side < 2; ++side) {
                const float value = clip->data()[from + std::min(side, channels - 1)];
                converted.samples[i * 2 + side] =
                    static_cast<int16_t>(std::clamp(value, -1.0f, 1.0f) * 32767);
            }
        }
        // Quick loading doesn't copy, so the samples must not be resized or freed while the chunk
        // exists.
        converted.chunk = {Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(converted.samples.data()),
                                             static_cast<Uint32>(converted.samples.size() * sizeof(int16_t))),
                           Mix_FreeChunk};
    }
    return converted.chunk.get();
}

void Sound::Place(int channel, const engine::AudioSource& source, const glm::mat4& listener) const {
    float gain = std::clamp(source.volume, 0.0f, 1.0f);
    Uint8 left = 255, right = 255;
    if (source.spatialBlend > 0) {
        // In the listener's own space the length is the distance and x tells how far to the right
        // the source lies.
        const glm::vec3 local =
            glm::vec3(glm::inverse(listener) * glm::vec4(source.object().node().position(), 1));
        const float distance = glm::length(local);
        // Blends between full loudness and the attenuated one: a blend of 0.5 with an attenuation
        // of 0.2 gives 0.6.
        gain *= 1 - source.spatialBlend + source.spatialBlend * Attenuation(source, distance);
        const float side = distance > 0.01f ? local.x / distance : 0;  // -1 left .. 1 right
        // Only the far side is turned down. With full blend and a side of 0.5, left gets 127 and
        // right stays at 255.
        left = static_cast<Uint8>(255 * std::clamp(1 - side * source.spatialBlend, 0.0f, 1.0f));
        right = static_cast<Uint8>(255 * std::clamp(1 + side * source.spatialBlend, 0.0f, 1.0f));
    }
    Mix_Volume(channel, static_cast<int>(gain * MIX_MAX_VOLUME));
    Mix_SetPanning(channel, left, right);
}

void Sound::Update(engine::Scene& scene, const glm::mat4& listener) {
    if (!open_) {
        return;
    }
    // Runs before the search for new sources so that channels freed here can be taken in the same
    // update.
    for (int channel = 0; channel < kChannels; ++channel) {
        engine::AudioSource* source = channels_[static_cast<size_t>(channel)].get();
        if (!source || !source->isPlaying() || !source->isActiveAndEnabled()) {
            if (Mix_Playing(channel)) {
                Mix_HaltChannel(channel);
            }
            channels_[static_cast<size_t>(channel)].Reset();
        }
    }
    sources_.clear();
    scene.FindObjectsOfType(sources_);
    for (engine::AudioSource* source : sources_) {
        if (!source->isPlaying() || !source->clip || source->clip->samples() == 0 ||
            !source->isActiveAndEnabled()) {
            continue;
        }
        auto playing = std::find(channels_.begin(), channels_.end(), source);
        if (playing == channels_.end()) {
            const int channel =
                Mix_PlayChannel(-1, ChunkFor(source->clip, source->pitch), source->loop ? -1 : 0);
            if (channel < 0) {
                continue;  // every channel busy: the quietest way to fail
            }
            channels_[static_cast<size_t>(channel)] = source;
            playing = channels_.begin() + channel;
        }
        Place(static_cast<int>(playing - channels_.begin()), *source, listener);
    }
}

}  // namespace app
