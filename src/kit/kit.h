// The first-person kit: input, the player and its controllers, interaction, inventory, doors and the HUD.
#pragma once

#include "kit/activatable.h"
#include "kit/dock_point.h"
#include "kit/door.h"
#include "kit/drawer.h"
#include "kit/hud.h"
#include "kit/input_manager.h"
#include "kit/interactable.h"
#include "kit/interaction_manager.h"
#include "kit/inventory_item.h"
#include "kit/kit_types.h"
#include "kit/look_controller.h"
#include "kit/openable.h"
#include "kit/pickable.h"
#include "kit/player.h"
#include "kit/player_controller.h"
#include "kit/player_start_location.h"
