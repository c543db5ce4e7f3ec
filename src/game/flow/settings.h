// The player's choices and the level's music: the difficulty and dark-mode controls, the settings that
// apply the fog and the crouch button's picture, and the one-track-at-a-time music player.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/media/audio_clip.h"
#include "engine/media/widgets.h"
#include "engine/ref.h"
#include "engine/faults.h"

namespace engine {
class RenderSettings;
class SceneObject;
}  // namespace engine

namespace game {

// Binds the difficulty dropdown to the agents' difficulty factor (index × 0.5 + 0.5) and the dark-mode
// toggle to MorvSettings::IsFog and the scene's fog, every frame while it exists.
class MorvDifficultyManager : public engine::Component {
public:
    engine::Ref<engine::Dropdown> DifficultyOptions;
    engine::Ref<engine::Toggle> DarkMode;

    // The controls show the choices left from before: the factor read back as an index, the fog flag.
    void Wake() override;
    void Update() override;

    // The dropdown index a difficulty factor reads back as: 0 below 0.8, 2 above 1.2, 1 otherwise.
    static int DifficultyIndex(float difficulty);

private:
    engine::RenderSettings& Fog();

    engine::Ref<engine::RenderSettings> fog_;
    engine::FaultLatch missingControls_;
};

// Applies the dark-mode flag to its scene's fog when it wakes, and shows the crouch button's picture for
// the player's crouch state.
class MorvSettings : public engine::Component {
public:
    // Dark mode: whether scenes get fog. Lasts while the application runs.
    static bool IsFog;
    engine::Ref<engine::SceneObject> CrouchBtn;
    engine::Sprite Stand;
    engine::Sprite Crouch;

    static MorvSettings* Instance() { return instance_.get(); }

    void Wake() override;
    void ChangeCrouchSprite(bool iscrouching);

private:
    friend void ResetSettingsStatics();
    static engine::Ref<MorvSettings> instance_;
};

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
    friend void ResetSettingsStatics();
    static engine::Ref<MorvAudioManager> instance_;
};

void RegisterSettingsTypes();
void ResetSettingsStatics();

}  // namespace game
