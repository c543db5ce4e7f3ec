// The settings' classes have files of their own now; this header stays only until its last includes are
// pointed there.
#pragma once

#include "game/flow/morv_settings.h"
