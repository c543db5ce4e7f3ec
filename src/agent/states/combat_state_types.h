// Registration of the attack, seek and step-back states for scene files.
#pragma once

namespace Mindrel {

void RegisterCombatStateTypes();

}  // namespace Mindrel
