// A sound player on an object: its clip, loop, volume and pitch, and how it is heard in the house: flat
// (music, the interface) or placed at its object and fading with distance. The position in the clip
// advances with real time; the front end mixes what it reads here (engine/media/audio_mix.h).
#pragma once

#include <cstdint>

#include "engine/component.h"
#include "engine/media/audio_clip.h"

namespace engine {

// How loudness falls between the minimum and maximum distance: as 1/distance, or in a straight line.
enum class AudioRolloffMode { Logarithmic, Linear };

// Which of the player's volumes a source answers to, under the master volume (engine/media/audio_volumes.h).
enum class AudioGroup { Effects, Music };

class AudioSource : public Component {
public:
    AudioClipPtr clip;
    bool playOnAwake = true;  // plays the clip whenever the source is enabled
    bool loop = false;
    float volume = 1;
    float pitch = 1;
    float spatialBlend = 0;  // 0: 2-D, heard the same everywhere; 1: 3-D, placed at the object
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
    float minDistance = 1;    // full loudness up to here
    float maxDistance = 500;  // silent beyond
    AudioGroup group = AudioGroup::Effects;

    // Plays the clip from its beginning (nothing without a clip).
    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    // The sample frame being played.
    int timeSamples() const { return static_cast<int>(position_); }
    void SetTimeSamples(int sample);
    // Counts every start and every jump of the position, so that a mixer knows when to play the sound
    // afresh from timeSamples() rather than go on with what it plays.
    uint32_t cueCount() const { return cues_; }

    void OnEnable() override;
    void OnDisable() override;
    // Sound plays on in real time: frame time × frequency × |pitch| samples per frame, also while the game
    // time is scaled or stopped. The end of the clip stops the source unless it loops.
    void Update() override;

private:
    bool playing_ = false;
    uint32_t cues_ = 0;
    double position_ = 0;  // in sample frames, with the fraction the pitch leaves
};

void RegisterAudioSourceTypes();

}  // namespace engine
