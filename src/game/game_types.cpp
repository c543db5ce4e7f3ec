#include "game/game_types.h"

#include "game/hiding/teleport.h"
#include "game/objectives/notebooks.h"
#include "game/objectives/question_board.h"
#include "game/props/props.h"

namespace game {

void RegisterGameTypes() {
    RegisterNotebookTypes();
    RegisterQuestionBoardTypes();
    RegisterTeleportTypes();
    RegisterPropTypes();
}

void ResetGameStatics() {
    ResetNotebookStatics();
    ResetTeleportStatics();
}

}  // namespace game
