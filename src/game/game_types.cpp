/*
 * Gathers the features' registration and reset functions behind two calls, so that a caller need
 * not know the features. RegisterGameTypes makes the component types known to the engine under
 * their names and then hooks the game into the kit. ResetGameStatics returns the features' static
 * state to its starting values.
 */
#include "game/game_types.h"

#include "game/adverts/morv_ads_controller.h"
#include "game/adverts/morv_gdpr.h"
#include "game/flow/morv_ai.h"
#include "game/flow/morv_ai_manager.h"
#include "game/flow/morv_audio_manager.h"
#include "game/flow/morv_cam_follow.h"
#include "game/flow/morv_difficulty_manager.h"
#include "game/flow/morv_finish_trigger.h"
#include "game/flow/morv_menu_manager.h"
#include "game/flow/morv_run_summary.h"
#include "game/flow/morv_settings.h"
#include "game/hiding/hiding_doors.h"
#include "game/hiding/teleport.h"
#include "game/kit_hooks.h"
#include "game/objectives/morv_door_unlocker.h"
#include "game/objectives/morv_note_book_manager.h"
#include "game/objectives/morv_objectives.h"
#include "game/objectives/morv_questionning_manager.h"
#include "game/objectives/padlock_fall.h"
#include "game/props/demo_generic_button.h"
#include "game/props/morv_destroy_effects.h"
#include "game/props/morv_reset_interactin_text.h"
#include "game/props/morv_star_toskel.h"
#include "game/sound/footsteps.h"
#include "game/sound/hunt_music.h"
#include "game/sound/state_sound.h"

namespace game {

// A new component's registration function needs its own line here, or this call leaves the type
// unregistered.
void RegisterGameTypes() {
    RegisterMenuTypes();
    RegisterFinishTriggerTypes();
    RegisterRunSummaryTypes();
    RegisterAITypes();
    RegisterAiManagerTypes();
    RegisterCamFollowTypes();
    RegisterDifficultyManagerTypes();
    RegisterSettingsTypes();
    RegisterAudioManagerTypes();
    RegisterAdvertTypes();
    RegisterConsentTypes();
    RegisterNotebookTypes();
    RegisterDoorUnlockerTypes();
    RegisterPadlockTypes();
    RegisterQuestionBoardTypes();
    RegisterObjectivesTypes();
    RegisterTeleportTypes();
    RegisterHidingDoorTypes();
    RegisterDestroyEffectsTypes();
    RegisterStarToskelTypes();
    RegisterResetInteractinTextTypes();
    RegisterGenericButtonTypes();
    RegisterFootstepTypes();
    RegisterStateSoundTypes();
    RegisterHuntMusicTypes();
    // The hooks look up the managers when they fire, not here, so no manager has to exist yet.
    InstallKitHooks();
}

// A feature that gains static state needs a reset here, or the old value carries over. The
// installed flag inside InstallKitHooks is out of reach and stays set, so registering again adds
// no second set of hooks.
void ResetGameStatics() {
    ResetMenuStatics();
    ResetAiManagerStatics();
    ResetCamFollowStatics();
    ResetSettingsStatics();
    ResetAudioManagerStatics();
    ResetAdvertStatics();
    ResetNotebookStatics();
    ResetTeleportStatics();
}

}  // namespace game
