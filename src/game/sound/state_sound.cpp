/*
 * Plays an object's audio source while the agent on it or above it is in one of the listed states.
 * The source's loop flag picks the manner: a looping sound fades in and out through level_, while
 * a one-shot plays once on each entry, told by comparing with wasIn_.
 */
#include "game/sound/state_sound.h"

#include <algorithm>

#include "agent/base_state.h"
#include "agent/mindrels.h"
#include "engine/clock.h"
#include "engine/faults.h"
#include "engine/media/audio_source.h"
#include "engine/registration.h"

namespace game {

void MorvStateSound::Start() {
    source_ = object().GetComponent<engine::AudioSource>();
    brain_ = object().GetComponentInParent<Mindrel::Mindrels>();
    if (source_) {
        volume_ = source_->volume;
    }
}

bool MorvStateSound::InStates() const {
    const Mindrel::BaseState* state = brain_ ? brain_->currentState() : nullptr;
    // No brain or no current state counts as being outside the listed states.
    return state && std::find(States.begin(), States.end(), state->name) != States.end();
}

void MorvStateSound::Update() {
    if (!source_ || !brain_) {
        engine::ReportFault(missing_, *this, "no AudioSource on its object or no Mindrels on it or above it");
        return;
    }
    const bool in = InStates();
    if (!source_->loop) {
        // Moving from one listed state straight to another is not a new entry and does not replay
        // the sound.
        if (in && !wasIn_) {
            source_->Play();
        }
        wasIn_ = in;
        return;
    }
    const float step = FadeSeconds > 0 ? time().deltaTime / FadeSeconds : 1.0f;
    // With FadeSeconds at 2 and frames of 0.02 s, the level moves 0.01 per frame. The clamp makes
    // it land exactly on 0, so the comparison that stops the source holds.
    level_ = std::clamp(level_ + (in ? step : -step), 0.0f, 1.0f);
    source_->volume = volume_ * level_;
    if (level_ > 0 && !source_->isPlaying()) {
        source_->Play();
    } else if (level_ == 0 && source_->isPlaying()) {
        source_->Stop();
    }
}

void RegisterStateSoundTypes() {
    engine::Register<MorvStateSound>("game.MorvStateSound")
        .Field("States", &MorvStateSound::States)
        .Field("FadeSeconds", &MorvStateSound::FadeSeconds);
}

}  // namespace game
