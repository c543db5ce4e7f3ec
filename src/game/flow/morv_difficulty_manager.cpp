/*
 * Keeps the menu's difficulty and dark-mode controls in step with static settings that outlive the
 * component. Wake loads the stored values into the controls, and from then on Update copies the
 * controls back each frame; without Wake first, the controls' scene values would overwrite the
 * stored choices.
 */
#include "game/flow/morv_difficulty_manager.h"

#include "agent/base_state.h"
#include "engine/media/render_settings.h"
#include "engine/registration.h"
#include "game/flow/morv_settings.h"

namespace game {

int MorvDifficultyManager::DifficultyIndex(float difficulty) {
    // Update writes 0.5, 1.0 and 1.5 for indices 0, 1 and 2; the limits lie between these, so no
    // exact float comparison is needed.
    if (difficulty < 0.8f) {
        return 0;
    }
    if (difficulty > 1.2f) {
        return 2;
    }
    return 1;
}

void MorvDifficultyManager::Wake() {
    if (Has(*this, DifficultyOptions, "DifficultyOptions")) {
        DifficultyOptions->SetValue(DifficultyIndex(Mindrel::BaseState::difficulty));
    }
    if (Has(*this, DarkMode, "DarkMode")) {
        DarkMode->SetIsOn(MorvSettings::IsFog);
    }
}

void MorvDifficultyManager::Update() {
    // If either control is missing, neither setting is written.
    if (!DifficultyOptions || !DarkMode) {
        ReportFault(missingControls_, *this, "DifficultyOptions or DarkMode is not set");
        return;
    }
    Mindrel::BaseState::difficulty = static_cast<float>(DifficultyOptions->value()) * 0.5f + 0.5f;
    MorvSettings::IsFog = DarkMode->isOn();
    Fog().fog = DarkMode->isOn();
}

engine::RenderSettings& MorvDifficultyManager::Fog() {
    if (!fog_) {
        fog_ = engine::RenderSettings::Of(scene());
    }
    return *fog_;
}

void RegisterDifficultyManagerTypes() {
    engine::Register<MorvDifficultyManager>("game.MorvDifficultyManager")
        .Field("DifficultyOptions", &MorvDifficultyManager::DifficultyOptions)
        .Field("DarkMode", &MorvDifficultyManager::DarkMode);
}

}  // namespace game
