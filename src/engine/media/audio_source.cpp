/*
 * Moves a play position through a clip by real frame time and exposes it as state to be mixed
 * elsewhere; no sound is made here. Play rewinds and starts, Update advances and either wraps or
 * calls Stop at the end, and enabling or disabling the component goes through the same Play and
 * Stop. Registration ties the fields and both operations to their scene-file names.
 */
#include "engine/media/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/clock.h"
#include "engine/registration.h"

namespace engine {

void AudioSource::Play() {
    position_ = 0;
    playing_ = clip && clip->samples() > 0;
    ++cues_;
}

void AudioSource::Stop() {
    playing_ = false;
    position_ = 0;
}

void AudioSource::SetTimeSamples(int sample) {
    // Without a clip, or with an empty one, the range is 0 to 0, so the clamp's bounds never
    // cross.
    const int last = clip ? std::max(clip->samples() - 1, 0) : 0;
    position_ = std::clamp(sample, 0, last);
    ++cues_;
}

void AudioSource::OnEnable() {
    if (playOnAwake) {
        Play();
    }
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::Update() {
    if (!playing_) {
        return;
    }
    if (!clip || clip->samples() == 0) {  // the clip was taken away or swapped while playing
        Stop();
        return;
    }
    const double samples = clip->samples();
    // At 48000 Hz, 0.02 s at pitch 0.5 adds 480 frames; a negative pitch also moves forward.
    position_ += static_cast<double>(time().unscaledDeltaTime) * clip->frequency() * std::abs(pitch);
    if (position_ < samples) {
        return;
    }
    if (loop) {
        // Keeps the overshoot so the loop stays in time: 1030 in a clip of 1000 goes on from 30.
        position_ = std::fmod(position_, samples);
    } else {
        Stop();
    }
}

void RegisterAudioSourceTypes() {
    RegisterEnum<AudioRolloffMode>(
        {{AudioRolloffMode::Logarithmic, "Logarithmic"}, {AudioRolloffMode::Linear, "Linear"}});
    RegisterEnum<AudioGroup>({{AudioGroup::Effects, "Effects"}, {AudioGroup::Music, "Music"}});
    Register<AudioSource>("AudioSource")
        .Field("clip", &AudioSource::clip)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("loop", &AudioSource::loop)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("spatialBlend", &AudioSource::spatialBlend)
        .Field("rolloffMode", &AudioSource::rolloffMode)
        .Field("minDistance", &AudioSource::minDistance)
        .Field("maxDistance", &AudioSource::maxDistance)
        .Field("group", &AudioSource::group)
        .Operation("Play", &AudioSource::Play)
        .Operation("Stop", &AudioSource::Stop);
}

}  // namespace engine
