// The level's music: one track at a time.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/media/audio_clip.h"
#include "engine/ref.h"

namespace game {

// One track of the music list.
struct Music {
    engine::AudioClipPtr audioClip;
    float audioVolume = 1;
    float audioPitch = 1;
    bool loopAudio = false;
};

// Plays one track of `musics` at a time on the audio source of its object: 0 is the level's music, 1 the
// music of being caught.
class MorvAudioManager : public engine::Component {
public:
    std::vector<Music> musics;

    static MorvAudioManager* Instance() { return instance_.get(); }

    void Wake() override;
    void Start() override;
    // Replaces whatever was playing; the audio source is added on first use.
    void PlayMusic(int index);

private:
    friend void ResetAudioManagerStatics();
    static engine::Ref<MorvAudioManager> instance_;
};

void RegisterAudioManagerTypes();
void ResetAudioManagerStatics();

}  // namespace game
