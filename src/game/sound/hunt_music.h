// The sound of being hunted: while an enemy of the level's registry seeks or attacks within HuntDistance of
// the player, a heartbeat and the music's hunted layer rise over the calm music, the nearer the enemy the
// louder, the heartbeat the faster; when the hunt ends they fade out. An enemy held still (the catch, a
// pause, a cut-scene) hunts no more.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/media/audio_clip.h"
#include "engine/ref.h"

namespace engine {
class AudioSource;
}

namespace game {

class MorvHuntMusic : public engine::Component {
public:
    std::vector<std::string> HuntStates{"Seek", "Attack"};
    float HuntDistance = 14;      // metres from the player
    float FadeInSeconds = 1;      // of game time, from calm to the full hunt
    float FadeOutSeconds = 5;     // and back
    float HeartbeatRise = 0.35f;  // how much faster the heart beats with the enemy at the player
    engine::Ref<engine::AudioSource> Heartbeat;  // a looping beat, heard only in a hunt
    // The hunted layer: a loop of CalmMusic's length, kept in step with it while Music plays that track,
    // silent otherwise (the caught music has no hunted layer).
    engine::Ref<engine::AudioSource> Tension;
    engine::Ref<engine::AudioSource> Music;  // the level's music player's source
    engine::AudioClipPtr CalmMusic;

    // How hunted the player is now: 0 when no enemy hunts near; from 0.4 at HuntDistance to 1 at the player.
    float HuntLevel() const;
    // How far the heartbeat and the hunted layer are faded in, 0..1.
    float level() const { return level_; }

    void Start() override;
    void Update() override;

private:
    void KeepTensionInStep();

    float level_ = 0;
    float heartbeatVolume_ = 1;  // the sources' own
    float heartbeatPitch_ = 1;
    float tensionVolume_ = 1;
    uint32_t musicCue_ = 0;  // Music's cue when the layer last followed it
};

void RegisterHuntMusicTypes();

}  // namespace game
