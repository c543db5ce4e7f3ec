// The game's additions to the first-person kit, installed at the kit's extension points so that the kit
// stays unaware of the game: cut-scenes hide the touch controls and stop the enemies, the HUD's reticle
// drives the interact button, a toggled crouch swaps the crouch button's picture, and the game's five
// actions get their rows in the binding table.
#include "game/kit_hooks.h"

#include "engine/faults.h"
#include "game/flow/morv_ai_manager.h"
#include "game/flow/morv_menu_manager.h"
#include "game/flow/morv_settings.h"
#include "kit/hud.h"
#include "kit/input_manager.h"
#include "kit/interaction_manager.h"
#include "kit/player.h"
#include "kit/player_controller.h"
#include "touch/keys.h"

namespace game {

namespace {

using kit::ControllerButton;
using touch::keys::Letter;

// The game's rows of the kit's binding table.
const kit::Binding kGameBindings[] = {
    {kit::Action::MORV_DROP, Letter('f'), "Drop", ControllerButton::Y, "drop the held object"},
    {kit::Action::MORV_TELEPORT, Letter('t'), "Teleport", ControllerButton::RightShoulder, "teleport"},
    {kit::Action::MORV_HIDE, Letter('h'), "Hide", ControllerButton::LeftShoulder, "hide"},
    {kit::Action::MORV_EXPOSE, Letter('x'), "Expose", ControllerButton::DpadUp, "leave the hiding spot"},
    {kit::Action::MORV_MIRROR, Letter('m'), "Mirror", ControllerButton::Back, "mirror"},
    {kit::Action::MORV_OBJECTIVES, Letter('o'), "Objectives", ControllerButton::DpadRight,
     "show the objectives and controls"},
};

// Frozen: controls hidden and enemies stopped. Unfrozen: shown and moving again, except while the run is
// caught, where a pause taken and left again must not hand the controls back or let the enemies walk.
void SetFrozen(bool frozen) {
    // The kit calls from its interaction manager, so there is one to report on.
    const kit::InteractionManager* hands = kit::InteractionManager::Instance();
    if (!hands) {
        return;
    }
    MorvMenuManager* menu = Need<MorvMenuManager>(*hands);
    if (!frozen && menu && menu->phase() == RunPhase::Caught) {
        return;
    }
    if (menu) {
        menu->ShowTouchControls(!frozen);
    }
    if (MorvAiManager* registry = Need<MorvAiManager>(*hands)) {
        registry->StopAi(frozen);
    }
}

void ShowInteractButton(bool shown) {
    if (MorvMenuManager* menu = MorvMenuManager::Instance()) {
        menu->SetInteractBtnActive(shown);
    }
}

void ShowCrouchState(bool crouching) {
    const kit::Player* player = kit::Player::Instance();
    MorvSettings* settings = player ? Need<MorvSettings>(*player) : MorvSettings::Instance();
    if (settings) {
        settings->ChangeCrouchSprite(crouching);
    }
}

}  // namespace

void AddGameBindings(kit::InputManager& input) {
    for (const kit::Binding& row : kGameBindings) {
        input.Bind(row);
    }
}

void InstallKitHooks() {
    static bool installed = false;
    if (installed) {
        return;
    }
    installed = true;
    kit::InteractionManager::beforeCutSceneBegin.Add([] { SetFrozen(true); });
    kit::InteractionManager::beforeCutSceneEnd.Add([] { SetFrozen(false); });
    kit::Hud::onReticleChanged.Add(ShowInteractButton);
    kit::PlayerController::onCrouchToggled.Add(ShowCrouchState);
    kit::InputManager::onWake.Add(AddGameBindings);
}

}  // namespace game
