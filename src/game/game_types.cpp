#include "game/game_types.h"

#include "game/adverts/morv_ads_controller.h"
#include "game/adverts/morv_gdpr.h"
#include "game/flow/enemy_catch.h"
#include "game/flow/morv_menu_manager.h"
#include "game/flow/settings.h"
#include "game/hiding/hiding_doors.h"
#include "game/hiding/teleport.h"
#include "game/kit_hooks.h"
#include "game/objectives/notebooks.h"
#include "game/objectives/padlock_fall.h"
#include "game/objectives/question_board.h"
#include "game/props/props.h"

namespace game {

void RegisterGameTypes() {
    RegisterMenuTypes();
    RegisterEnemyCatchTypes();
    RegisterSettingsTypes();
    RegisterAdvertTypes();
    RegisterConsentTypes();
    RegisterNotebookTypes();
    RegisterPadlockTypes();
    RegisterQuestionBoardTypes();
    RegisterTeleportTypes();
    RegisterHidingDoorTypes();
    RegisterPropTypes();
    InstallKitHooks();
}

void ResetGameStatics() {
    ResetMenuStatics();
    ResetEnemyCatchStatics();
    ResetSettingsStatics();
    ResetAdvertStatics();
    ResetNotebookStatics();
    ResetTeleportStatics();
}

}  // namespace game
