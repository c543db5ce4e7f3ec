// The touch-controls module: on-screen buttons and sticks, the input injection point and key queries.
#pragma once

#include "touch/button_sprite.h"
#include "touch/keys.h"
#include "touch/player_device.h"
#include "touch/touch_button.h"
#include "touch/touch_controls.h"
#include "touch/touch_input.h"
#include "touch/touch_stick.h"
#include "touch/touch_types.h"
