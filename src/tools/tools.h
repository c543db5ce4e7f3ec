// The scene tools, for a game's own program: checking scene files, listing the registered types, a JSON
// Schema for editors, a reference page, and the command line that offers them (tools/tool_command.h).
#pragma once

#include "tools/scene_check.h"
#include "tools/scene_schema.h"
#include "tools/tool_command.h"
#include "tools/type_listing.h"
