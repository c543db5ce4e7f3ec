// The game's own components: the run's flow, enemy catch and settings; objectives, hiding and props;
// adverts and consent; the sounds of walking, of the enemies and of a hunt; and the game's additions to the
// first-person kit.
#pragma once

#include "game/adverts/morv_ads_controller.h"
#include "game/adverts/morv_gdpr.h"
#include "game/flow/enemy_catch.h"
#include "game/flow/morv_menu_manager.h"
#include "game/flow/settings.h"
#include "game/game_types.h"
#include "game/hiding/teleport.h"
#include "game/kit_hooks.h"
#include "game/objectives/notebooks.h"
#include "game/objectives/question_board.h"
#include "game/props/props.h"
#include "game/sound/footsteps.h"
#include "game/sound/hunt_music.h"
#include "game/sound/state_sound.h"
