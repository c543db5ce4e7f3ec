/*
 * Plays the level's music through a single audio source on the manager's own object. Start begins
 * track 0, and later callers switch by index through PlayMusic, which configures that source from
 * the Music entry and restarts it.
 */
#include "game/flow/morv_audio_manager.h"

#include <string>

#include "engine/faults.h"
#include "engine/instance_slot.h"
#include "engine/media/audio_source.h"
#include "engine/registration.h"
#include "engine/scene_object.h"

namespace game {

engine::Ref<MorvAudioManager> MorvAudioManager::instance_;

void MorvAudioManager::Wake() {
    engine::ClaimInstance(instance_, *this);
}

void MorvAudioManager::Start() {
    PlayMusic(0);
}

void MorvAudioManager::PlayMusic(int index) {
    // With two entries, 0 and 1 pass, while -1 and 2 are reported and whatever is playing goes on
    // untouched.
    if (index < 0 || static_cast<size_t>(index) >= musics.size()) {
        ReportFault(*this, "no music track " + std::to_string(index));
        return;
    }
    const Music& music = musics[static_cast<size_t>(index)];
    auto* source = object().GetComponent<engine::AudioSource>();
    if (!source) {
        source = &object().AddComponent<engine::AudioSource>();
    }
    // The source is reused between tracks and still holds the previous one's settings, so all of
    // them are written before Play.
    source->loop = music.loopAudio;
    source->volume = music.audioVolume;
    source->pitch = music.audioPitch;
    source->clip = music.audioClip;
    source->Play();
}

void RegisterAudioManagerTypes() {
    engine::Register<Music>("game.Music")
        .Field("audioClip", &Music::audioClip)
        .Field("audioVolume", &Music::audioVolume)
        .Field("audioPitch", &Music::audioPitch)
        .Field("loopAudio", &Music::loopAudio);
    engine::Register<MorvAudioManager>("game.MorvAudioManager")
        .Field("musics", &MorvAudioManager::musics)
        .Operation("PlayMusic", &MorvAudioManager::PlayMusic);
}

void ResetAudioManagerStatics() {
    MorvAudioManager::instance_.Reset();
}

}  // namespace game
