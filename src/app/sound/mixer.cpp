/*
 * Turns the world's audible sources into one interleaved stereo mix through an OpenAL Soft
 * loopback device. Update gives each audible source a pooled Voice while voices last, restarts it
 * when its cue changes and lets Place set gain, pitch, direction and muffling. Render then pulls
 * samples in slices, topping the queues up between them and limiting the result. Both rely on
 * Refill, which moves decoded clip frames into a voice's buffers. A voice counts as taken while it
 * holds a stream. If the device could not be opened, Update does nothing and Render gives zeros.
 */
#include "app/sound/mixer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <ostream>

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>

#include "engine/media/audio_source.h"
#include "engine/media/audio_volumes.h"
#include "engine/media/camera.h"
#include "engine/scene.h"
#include "engine/world.h"

namespace app {

namespace {

constexpr size_t kMaxVoices = 48;
constexpr int kBuffers = 3;          // queued per voice
constexpr int kBufferFrames = 2048;  // of the clip's own rate: 46 ms or more
// At the top pitch of 4 a slice uses up 512 × 4 = 2048 frames of a 44.1 kHz clip, which is one of
// the three buffers.
constexpr int kRenderSlice = 512;    // frames mixed between refills, well inside what a voice has queued
constexpr float kOcclusionRate = 6;  // per second: a source going behind a wall is muffled within ~0.3 s

ALCdevice* Device(void* device) {
    return static_cast<ALCdevice*>(device);
}

// The main camera's pose; the world's origin when the scene has none.
engine::ListenerPose ListenerOf(const engine::Scene& scene) {
    const engine::Camera* camera = engine::Camera::main(scene);
    if (!camera) {
        return {};
    }
    return {camera->node().position(), camera->node().rotation()};
}

// Refill has formats for one and two channels only, and scratch_ holds two samples per frame, so
// clips with more channels never reach a voice.
bool Audible(const engine::AudioSource& source) {
    return source.isPlaying() && source.isActiveAndEnabled() && source.clip && source.clip->samples() > 0 &&
           (source.clip->channels() == 1 || source.clip->channels() == 2);
}

}  // namespace

// One OpenAL source with its own buffers and filter, reused for one sound after another. The names
// belong to the current context, so a voice may be made and destroyed only while that context is
// current.
struct Mixer::Voice {
    ALuint source = 0;
    std::array<ALuint, kBuffers> buffers{};
    ALuint filter = 0;
    engine::Ref<engine::AudioSource> playing;  // null: free (or its source is gone)
    uint32_t cue = 0;                          // the source's cueCount when this voice started it
    std::optional<engine::AudioStream> stream;
    bool loop = false;
    bool drained = false;  // the stream has given its last frame
    bool fresh = false;    // started since the last placing: played once placed
    float occlusion = 0;

    Voice() {
        alGenSources(1, &source);
        alGenBuffers(kBuffers, buffers.data());
        alGenFilters(1, &filter);
        alFilteri(filter, AL_FILTER_TYPE, AL_FILTER_LOWPASS);
        // Positions count from the listener, so the listener is never moved and Place sets a
        // direction instead of a world position.
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    }
    ~Voice() {
        // OpenAL refuses to delete a buffer that is still queued on a source, so the queue is
        // emptied first.
        Silence();
        alDeleteSources(1, &source);
        alDeleteBuffers(kBuffers, buffers.data());
        alDeleteFilters(1, &filter);
    }
    Voice(const Voice&) = delete;
    Voice& operator=(const Voice&) = delete;

    // Frees the voice. The source is stopped first because OpenAL rejects a change of AL_BUFFER
    // while it plays. Setting 0 drops the whole queue, so the next Refill finds nothing queued and
    // fills from the first buffer.
    void Silence() {
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
        playing.Reset();
        stream.reset();
    }
};

void Mixer::DeviceCloser::operator()(void* device) const {
    alcCloseDevice(Device(device));
}

Mixer::Mixer(std::ostream& errors) {
    OpenDevice(errors);
    scratch_.resize(static_cast<size_t>(kBufferFrames) * kChannels);
}

Mixer::~Mixer() {
    if (!open()) {
        return;
    }
    // The voices delete their OpenAL names here, while the context is still current. The device
    // closes last, when device_ is destroyed after this body.
    voices_.clear();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context_));
}

void Mixer::OpenDevice(std::ostream& errors) {
    ALCdevice* device = alcLoopbackOpenDeviceSOFT(nullptr);
    if (!device || !alcIsRenderFormatSupportedSOFT(device, kFrequency, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
        if (device) {
            alcCloseDevice(device);
        }
        errors << "hideout: no sound (OpenAL Soft cannot mix stereo at " << kFrequency
               << " Hz); playing silent\n";
        return;
    }
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT, ALC_FREQUENCY, kFrequency, ALC_HRTF_SOFT, ALC_TRUE,
                                 // the master bus has its own limiter, which also serves a recording
                                 ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE, 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) {
            alcDestroyContext(context);
        }
        alcCloseDevice(device);
        errors << "hideout: no sound (OpenAL Soft gives no mixing context); playing silent\n";
        return;
    }
    // Set only once the context is current, so open() means that both exist; the failures above
    // close the device themselves.
    device_.reset(device);
    context_ = context;
    alDistanceModel(AL_NONE);  // distance is in engine::Hear's gain
}

Mixer::Voice* Mixer::VoiceOf(const engine::AudioSource& source) {
    for (const auto& voice : voices_) {
        if (voice->playing.get() == &source) {
            return voice.get();
        }
    }
    return nullptr;
}

// Tests the stream and not playing, which also reads null when a source has gone while its voice
// still has sound queued. A caller that gets null tries again at the next Update.
Mixer::Voice* Mixer::FreeVoice() {
    for (const auto& voice : voices_) {
        if (!voice->stream) {
            return voice.get();
        }
    }
    if (voices_.size() >= kMaxVoices) {
        return nullptr;  // every voice busy: the newest sound is the one left out
    }
    return voices_.emplace_back(std::make_unique<Voice>()).get();
}

void Mixer::Update(engine::World& world, float seconds) {
    if (!open()) {
        return;
    }
    for (const auto& voice : voices_) {
        const engine::AudioSource* source = voice->playing.get();
        // Runs before any source asks for a voice, so one freed here can be taken below in the
        // same update. A swapped clip ends the old sound, and its source then starts the new clip
        // like any other.
        if (voice->stream && (!source || !Audible(*source) || source->clip != voice->stream->clip())) {
            voice->Silence();
        }
    }
    const engine::ListenerPose listener = ListenerOf(world.scene());
    sources_.clear();
    world.scene().FindObjectsOfType(sources_);
    for (engine::AudioSource* source : sources_) {
        if (!Audible(*source)) {
            continue;
        }
        Voice* voice = VoiceOf(*source);
        // A changed cueCount restarts the sound in the voice it already holds, so one source never
        // sounds twice at once.
        if (!voice || voice->cue != source->cueCount()) {
            voice = voice ? voice : FreeVoice();
            if (!voice) {
                continue;
            }
            Start(*voice, *source);
        }
        Place(*voice, world, listener, seconds);
    }
}

// Silence comes first because it clears playing and stream, which are then set anew. The voice is
// only marked fresh: nothing is queued or heard until Place has set its gain and direction.
void Mixer::Start(Voice& voice, engine::AudioSource& source) {
    voice.Silence();
    voice.playing = &source;
    voice.cue = source.cueCount();
    voice.loop = source.loop;
    voice.drained = false;
    voice.fresh = true;
    voice.stream.emplace(source.clip);
    // A source that stands at frame 22050 is heard from there, not from the clip's beginning.
    voice.stream->Seek(source.timeSamples());
}

void Mixer::Place(Voice& voice, engine::World& world, const engine::ListenerPose& listener, float seconds) {
    const engine::AudioSource& source = *voice.playing;
    const float blocked =
        source.spatialBlend > 0 && engine::IsOccluded(world.scene().physics(), source, listener.position)
            ? 1.0f
            : 0.0f;
    // A fresh voice takes its muffling at once, others close part of the gap. At 60 updates a
    // second that is 6/60, a tenth of what remains, which leaves about 15% after 0.3 s. The cap of
    // 1 keeps an update longer than 1/6 s from overshooting.
    voice.occlusion = voice.fresh ? blocked
                                  : voice.occlusion + (blocked - voice.occlusion) *
                                                          std::min(1.0f, seconds * kOcclusionRate);
    const engine::HeardSound heard =
        engine::Hear(source, source.node().position(), listener, voice.occlusion);
    const bool placed = source.spatialBlend > 0;
    alSourcef(voice.source, AL_GAIN, heard.gain * engine::GroupGain(world.preferences(), source.group));
    // AL_PITCH must be above zero, so the sign is dropped and the size bounded: -6 becomes 4 and 0
    // becomes 0.25.
    alSourcef(voice.source, AL_PITCH, std::clamp(std::abs(source.pitch), 0.25f, 4.0f));
    // OpenAL looks down -z where the engine looks down +z.
    alSource3f(voice.source, AL_POSITION, heard.direction.x, heard.direction.y, -heard.direction.z);
    // Left to itself OpenAL Soft would spatialize mono and not stereo; the blend decides instead,
    // so a mono 2-D sound stays flat.
    alSourcei(voice.source, AL_SOURCE_SPATIALIZE_SOFT, placed ? AL_TRUE : AL_FALSE);
    alFilterf(voice.filter, AL_LOWPASS_GAIN, 1);
    alFilterf(voice.filter, AL_LOWPASS_GAINHF, heard.highGain);
    // OpenAL copies the filter's values when it is attached, so it must be attached again after
    // each change.
    alSourcei(voice.source, AL_DIRECT_FILTER, static_cast<ALint>(voice.filter));
    voice.loop = source.loop;
    // Queued before playing, since a source started with an empty queue stops at once.
    Refill(voice);
    if (voice.fresh) {
        voice.fresh = false;
        alSourcePlay(voice.source);
    }
}

// Tops a voice's queue up from its stream. It reads nothing from the AudioSource, so Render can
// call it between updates even after the source has gone.
void Mixer::Refill(Voice& voice) {
    const engine::AudioClip& clip = *voice.stream->clip();
    const ALenum format = clip.channels() == 1 ? AL_FORMAT_MONO_FLOAT32 : AL_FORMAT_STEREO_FLOAT32;
    const auto fill = [&](ALuint buffer) {
        // Once drained, a buffer stays out of the queue and those still queued play out. The
        // voices can share scratch_ because alBufferData copies it.
        const int frames = voice.drained ? 0 : voice.stream->Read(scratch_.data(), kBufferFrames, voice.loop);
        if (frames == 0) {
            voice.drained = true;
            return false;
        }
        alBufferData(buffer, format, scratch_.data(),
                     static_cast<ALsizei>(static_cast<size_t>(frames) * clip.channels() * sizeof(float)),
                     clip.frequency());
        alSourceQueueBuffers(voice.source, 1, &buffer);
        return true;
    };
    ALint queued = 0, processed = 0;
    alGetSourcei(voice.source, AL_BUFFERS_QUEUED, &queued);
    alGetSourcei(voice.source, AL_BUFFERS_PROCESSED, &processed);
    if (queued == 0) {  // just started: every buffer is free
        for (ALuint buffer : voice.buffers) {
            if (!fill(buffer)) {
                break;
            }
        }
        return;
    }
    for (; processed > 0; --processed) {
        // Played buffers come back oldest first and rejoin at the end, which keeps the clip in
        // order.
        ALuint buffer = 0;
        alSourceUnqueueBuffers(voice.source, 1, &buffer);
        fill(buffer);
    }
    ALint state = AL_STOPPED;
    alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
    // Counted again because the loop changed the queue; a drained voice with nothing left stays
    // stopped.
    alGetSourcei(voice.source, AL_BUFFERS_QUEUED, &queued);
    if (state == AL_STOPPED && queued > 0 && !voice.fresh) {
        alSourcePlay(voice.source);  // it ran dry before its refill: go on
    }
}

void Mixer::Render(float* out, int frames) {
    if (!open()) {
        std::fill(out, out + static_cast<ptrdiff_t>(frames) * kChannels, 0.0f);
        return;
    }
    // A request can be longer than a voice's whole queue, so the queues are topped up before each
    // slice: 1000 frames are mixed as 512 and then 488.
    for (int done = 0; done < frames;) {
        const int slice = std::min(kRenderSlice, frames - done);
        for (const auto& voice : voices_) {
            if (voice->stream) {
                Refill(*voice);
            }
        }
        float* at = out + static_cast<ptrdiff_t>(done) * kChannels;
        alcRenderSamplesSOFT(Device(device_.get()), at, slice);
        limiter_.Process(at, slice, kChannels);
        done += slice;
    }
}

}  // namespace app
