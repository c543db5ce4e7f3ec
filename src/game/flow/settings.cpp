/*
 * Links the settings controls to the static values that play reads, and plays the music. The
 * difficulty manager fills its controls from BaseState::difficulty and IsFog at wake, then copies
 * them back the other way each frame. MorvSettings applies the same fog flag when it wakes in its
 * own scene. MorvAudioManager plays its tracks through one audio source on its object.
 */
#include "game/flow/settings.h"

#include <string>

#include "agent/base_state.h"
#include "engine/log.h"
#include "engine/media/audio_source.h"
#include "engine/media/render_settings.h"
#include "engine/registration.h"
#include "engine/scene_object.h"
#include "touch/button_sprite.h"

namespace game {

// ---- MorvDifficultyManager ----

int MorvDifficultyManager::DifficultyIndex(float difficulty) {
    // Update stores options 0, 1 and 2 as 0.5, 1.0 and 1.5. The limits 0.8 and 1.2 lie between
    // those values, so each one maps back to its option without an exact float comparison.
    if (difficulty < 0.8f) {
        return 0;
    }
    if (difficulty > 1.2f) {
        return 2;
    }
    return 1;
}

// Must run before the first Update, which copies the controls over the stored values: without this
// step a menu opened again would replace the player's earlier choice with the controls' initial
// state.
void MorvDifficultyManager::Wake() {
    if (Has(*this, DifficultyOptions, "DifficultyOptions")) {
        DifficultyOptions->SetValue(DifficultyIndex(Mindrel::BaseState::difficulty));
    }
    if (Has(*this, DarkMode, "DarkMode")) {
        DarkMode->SetIsOn(MorvSettings::IsFog);
    }
}

void MorvDifficultyManager::Update() {
    // With either control missing neither setting is written, so the stored difficulty and fog
    // flag keep their values.
    if (!DifficultyOptions || !DarkMode) {
        ReportFault(missingControls_, *this, "DifficultyOptions or DarkMode is not set");
        return;
    }
    // Option 2 gives 2 * 0.5 + 0.5 = 1.5. A change to this formula needs matching limits in
    // DifficultyIndex.
    Mindrel::BaseState::difficulty = static_cast<float>(DifficultyOptions->value()) * 0.5f + 0.5f;
    MorvSettings::IsFog = DarkMode->isOn();
    // The flag alone would show only at the next wake of a MorvSettings; this line makes the
    // toggle visible in the current scene.
    Fog().fog = DarkMode->isOn();
}

engine::RenderSettings& MorvDifficultyManager::Fog() {
    // Looked up only while the reference is empty, since Update asks for it every frame.
    if (!fog_) {
        fog_ = engine::RenderSettings::Of(scene());
    }
    return *fog_;
}

// ---- MorvSettings ----

bool MorvSettings::IsFog = false;
engine::Ref<MorvSettings> MorvSettings::instance_;

void MorvSettings::Wake() {
    instance_ = this;
    engine::RenderSettings::Of(scene()).fog = IsFog;
}

void MorvSettings::ChangeCrouchSprite(bool iscrouching) {
    if (!Has(*this, CrouchBtn, "CrouchBtn")) {
        return;
    }
    // A hidden button still gets the right picture, so it is right when the controls show again.
    auto* sprite = CrouchBtn->GetComponentInChildren<touch::ButtonSprite>(true);
    if (!sprite) {
        ReportFault(*this, "CrouchBtn has no touch.ButtonSprite on it or below it");
        return;
    }
    sprite->SetSprite(iscrouching ? Crouch : Stand);
}

// ---- MorvAudioManager ----

engine::Ref<MorvAudioManager> MorvAudioManager::instance_;

void MorvAudioManager::Wake() {
    instance_ = this;
}

void MorvAudioManager::Start() {
    PlayMusic(0);
}

void MorvAudioManager::PlayMusic(int index) {
    // Valid indexes run from 0 to the track count less one. An empty list refuses even the 0 that
    // Start passes, and whatever was playing is left alone.
    if (index < 0 || static_cast<size_t>(index) >= musics.size()) {
        ReportFault(*this, "no music track " + std::to_string(index));
        return;
    }
    const Music& music = musics[static_cast<size_t>(index)];
    auto* source = object().GetComponent<engine::AudioSource>();
    if (!source) {
        // Added when the object has none and found again by later calls, so a new track replaces
        // the old one's clip instead of sounding beside it.
        source = &object().AddComponent<engine::AudioSource>();
    }
    // The track's settings and clip go in before Play, so that it starts with them and not with
    // those of the previous track.
    source->loop = music.loopAudio;
    source->volume = music.audioVolume;
    source->pitch = music.audioPitch;
    source->clip = music.audioClip;
    source->Play();
}

// ---- Registration ----

void RegisterSettingsTypes() {
    engine::Register<MorvDifficultyManager>("game.MorvDifficultyManager")
        .Field("DifficultyOptions", &MorvDifficultyManager::DifficultyOptions)
        .Field("DarkMode", &MorvDifficultyManager::DarkMode);
    engine::Register<MorvSettings>("game.MorvSettings")
        .Field("CrouchBtn", &MorvSettings::CrouchBtn)
        .Field("Stand", &MorvSettings::Stand)
        .Field("Crouch", &MorvSettings::Crouch)
        .Operation("ChangeCrouchSprite", &MorvSettings::ChangeCrouchSprite);
    engine::Register<Music>("game.Music")
        .Field("audioClip", &Music::audioClip)
        .Field("audioVolume", &Music::audioVolume)
        .Field("audioPitch", &Music::audioPitch)
        .Field("loopAudio", &Music::loopAudio);
    engine::Register<MorvAudioManager>("game.MorvAudioManager")
        .Field("musics", &MorvAudioManager::musics)
        .Operation("PlayMusic", &MorvAudioManager::PlayMusic);
}

void ResetSettingsStatics() {
    MorvSettings::IsFog = false;
    MorvSettings::instance_.Reset();
    MorvAudioManager::instance_.Reset();
}

}  // namespace game
