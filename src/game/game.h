// The game's own components: the run's flow, enemy catch and settings; objectives, hiding and props;
// adverts and consent; the sounds of walking, of the enemies and of a hunt; and the game's additions to the
// first-person kit.
#pragma once

#include "game/adverts/morv_ads_controller.h"
#include "game/adverts/morv_gdpr.h"
#include "game/flow/morv_ai.h"
#include "game/flow/morv_ai_manager.h"
#include "game/flow/morv_audio_manager.h"
#include "game/flow/morv_cam_follow.h"
#include "game/flow/morv_difficulty_manager.h"
#include "game/flow/morv_finish_trigger.h"
#include "game/flow/morv_menu_manager.h"
#include "game/flow/morv_settings.h"
#include "game/game_types.h"
#include "game/hiding/teleport.h"
#include "game/kit_hooks.h"
#include "game/objectives/morv_door_unlocker.h"
#include "game/objectives/morv_note_book_manager.h"
#include "game/objectives/morv_questionning_manager.h"
#include "game/props/demo_generic_button.h"
#include "game/props/morv_destroy_effects.h"
#include "game/props/morv_reset_interactin_text.h"
#include "game/props/morv_star_toskel.h"
#include "game/sound/footsteps.h"
#include "game/sound/hunt_music.h"
#include "game/sound/state_sound.h"
