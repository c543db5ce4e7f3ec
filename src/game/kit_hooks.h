// The game's additions to the first-person kit, filled into the kit's extension points.
#pragma once

namespace game {

// Installs the cut-scene, HUD, crouch and input hooks; called by RegisterGameTypes, once however often.
void InstallKitHooks();

}  // namespace game
