/*
 * Fans out one registration call and one reset call to the advert, objective, hiding and prop
 * modules; the flow components are not among them.
 */
#include "game/game_types.h"

#include "game/adverts/adverts.h"
#include "game/hiding/teleport.h"
#include "game/objectives/notebooks.h"
#include "game/objectives/question_board.h"
#include "game/props/props.h"

namespace game {

void RegisterGameTypes() {
    RegisterAdvertTypes();
    RegisterNotebookTypes();
    RegisterQuestionBoardTypes();
    RegisterTeleportTypes();
    RegisterPropTypes();
}

void ResetGameStatics() {
    ResetAdvertStatics();
    ResetNotebookStatics();
    ResetTeleportStatics();
}

}  // namespace game
