// A sound player on an object: its clip, loop, volume and pitch, and how it fades with distance. The
// position in the clip advances with real time; the front end mixes what it reads here.
#pragma once

#include "engine/component.h"
#include "engine/media/audio_clip.h"

namespace engine {

// How loudness falls between the minimum and maximum distance: as 1/distance, or in a straight line.
enum class AudioRolloffMode { Logarithmic, Linear };

class AudioSource : public Component {
public:
    AudioClipPtr clip;
    bool playOnAwake = true;  // plays the clip whenever the source is enabled
    bool loop = false;
    float volume = 1;
    float pitch = 1;
    float spatialBlend = 0;  // 0: heard the same everywhere, 1: placed at the object in 3-D
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
    float minDistance = 1;
    float maxDistance = 500;

    // Plays the clip from its beginning (nothing without a clip).
    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    // The sample frame being played.
    int timeSamples() const { return static_cast<int>(position_); }
    void SetTimeSamples(int sample);

    void OnEnable() override;
    void OnDisable() override;
    // Sound plays on in real time: frame time × frequency × |pitch| samples per frame, also while the game
    // time is scaled or stopped. The end of the clip stops the source unless it loops.
    void Update() override;

private:
    bool playing_ = false;
    double position_ = 0;  // in sample frames, with the fraction the pitch leaves
};

void RegisterAudioSourceTypes();

}  // namespace engine
