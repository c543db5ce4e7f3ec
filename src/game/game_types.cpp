#include "game/game_types.h"

namespace game {

void RegisterGameTypes() {}

void ResetGameStatics() {}

}  // namespace game
