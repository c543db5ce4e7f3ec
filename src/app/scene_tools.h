// The game's command line for the scene tools (tools/): --check, --list-types, --schema with the game's
// types, and --agent-reference, the agent package's reference page.
#pragma once

#include <iosfwd>
#include <optional>

#include "app/options.h"
#include "tools/type_listing.h"

namespace app {

// The reference of the agent package's types (docs/agent-reference.md).
tools::ReferencePage AgentReferencePage();

// Runs the tool the options ask for (--check, --list-types, --schema, --agent-reference), writing to `out`;
// its exit code, or nothing when no tool was asked for. --check finds each file's data folder as a run of
// that scene would (FindDataFolder).
std::optional<int> RunSceneTool(const Options& options, std::ostream& out);

}  // namespace app
