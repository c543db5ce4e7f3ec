/*
 * Keeps the volumes as floats in the preferences, limited to 0 to 1 both when written and when
 * read. GroupGain multiplies two of them into the factor for a source's group.
 */
#include "engine/media/audio_volumes.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/preferences.h"

namespace engine {

const char* VolumeKey(Volume volume) {
    switch (volume) {
        case Volume::Master:
            return "MasterVolume";
        case Volume::Music:
            return "MusicVolume";
        case Volume::Effects:
            return "EffectsVolume";
    }
    return "MasterVolume";
}

float DefaultVolume(Volume) {
    return 1;
}

float GetVolume(const Preferences& preferences, Volume volume) {
    const float stored = preferences.GetFloat(VolumeKey(volume), DefaultVolume(volume));
    // The finite check comes first because a NaN would pass through the clamp unchanged.
    return std::isfinite(stored) ? std::clamp(stored, 0.0f, 1.0f) : DefaultVolume(volume);
}

Status SetVolume(Preferences& preferences, Volume volume, float value) {
    if (!std::isfinite(value)) {
        return Status::Fail(std::string(VolumeKey(volume)) + ": a volume is a number from 0 to 1");
    }
    return preferences.SetFloat(VolumeKey(volume), std::clamp(value, 0.0f, 1.0f));
}

float GroupGain(const Preferences& preferences, AudioGroup group) {
    // Every group other than Music answers to the effects volume; master 0.5 and effects 0.4 give
    // 0.2.
    const Volume own = group == AudioGroup::Music ? Volume::Music : Volume::Effects;
    return GetVolume(preferences, Volume::Master) * GetVolume(preferences, own);
}

}  // namespace engine
