/*
 * Carries the static fog flag into the scene's render settings and swaps the crouch button's
 * sprite on request. The flag belongs to the class, not to a component, so a value set in one
 * scene is still there when the next scene's MorvSettings wakes.
 */
#include "game/flow/morv_settings.h"

#include "engine/instance_slot.h"
#include "engine/media/render_settings.h"
#include "engine/registration.h"
#include "engine/scene_object.h"
#include "touch/button_sprite.h"

namespace game {

bool MorvSettings::IsFog = false;
engine::Ref<MorvSettings> MorvSettings::instance_;

void MorvSettings::Wake() {
    engine::ClaimInstance(instance_, *this);
    // Applied once here; a later change of IsFog does not reach the fog through this component.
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

void RegisterSettingsTypes() {
    engine::Register<MorvSettings>("game.MorvSettings")
        .Field("CrouchBtn", &MorvSettings::CrouchBtn)
        .Field("Stand", &MorvSettings::Stand)
        .Field("Crouch", &MorvSettings::Crouch)
        .Operation("ChangeCrouchSprite", &MorvSettings::ChangeCrouchSprite);
}

void ResetSettingsStatics() {
    // Statics outlive the scenes, so both must be put back by hand.
    MorvSettings::IsFog = false;
    MorvSettings::instance_.Reset();
}

}  // namespace game
