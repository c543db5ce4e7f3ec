/*
 * Polls the flow controller's phase each frame, adding play time while it is Playing or Caught and
 * acting only when it differs from the phase last seen. A change to Caught adds a catch; a change
 * to GameOver or Finished writes the text, so the widgets show the figures as they stood at that
 * moment.
 */
#include "game/flow/morv_run_summary.h"

#include <cstdio>

#include "engine/media/widgets.h"
#include "engine/registration.h"
#include "game/objectives/morv_note_book_manager.h"

namespace game {

void MorvRunSummary::Update() {
    const MorvMenuManager* flow = MorvMenuManager::Instance();
    const RunPhase phase = flow ? flow->phase() : RunPhase::Playing;
    if (phase == RunPhase::Playing || phase == RunPhase::Caught) {
        playSeconds_ += time().deltaTime;
    }
    if (phase == phase_) {
        return;
    }
    phase_ = phase;
    if (phase == RunPhase::Caught) {
        ++catches_;
    } else if (phase == RunPhase::GameOver || phase == RunPhase::Finished) {
        Write();
    }
}

void MorvRunSummary::Write() {
    const long seconds = static_cast<long>(playSeconds_);
    char text[96];
    // Fractions of a second are cut off: 185.9 seconds becomes 185 and prints as 3:05, the padding
    // keeping it from reading 3:5.
    std::snprintf(text, sizeof text, "Time %ld:%02ld     Caught %d     Notebooks %d / %d", seconds / 60,
                  seconds % 60, catches_, MorvNoteBookManager::FoundNotebook,
                  MorvNoteBookManager::kNotebooksToFind);
    summary_ = text;
    for (const engine::Ref<engine::Text>& widget : Texts) {
        if (widget) {
            widget->text = summary_;
        }
    }
}

void RegisterRunSummaryTypes() {
    engine::Register<MorvRunSummary>("game.MorvRunSummary").Field("Texts", &MorvRunSummary::Texts);
}

}  // namespace game
