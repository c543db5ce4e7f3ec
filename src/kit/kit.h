// The first-person kit: input, the player and its controllers, interaction, inventory, doors and the HUD.
#pragma once

#include "kit/input_manager.h"
#include "kit/kit_types.h"
#include "kit/look_controller.h"
#include "kit/player.h"
#include "kit/player_controller.h"
#include "kit/player_start_location.h"
