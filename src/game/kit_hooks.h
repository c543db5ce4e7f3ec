// The game's additions to the first-person kit, filled into the kit's extension points.
#pragma once

namespace kit {
class InputManager;
}

namespace game {

// Enters the game's five actions (drop, teleport, hide, expose, mirror) in the binding table: key, touch
// button and controller button.
void AddGameBindings(kit::InputManager& input);

// Installs the cut-scene, HUD, crouch and input hooks; called by RegisterGameTypes, once however often.
void InstallKitHooks();

}  // namespace game
