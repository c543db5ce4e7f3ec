/*
 * Picks the scene tool the options ask for, runs it and hands back its exit code. The options are
 * tested in a fixed order and the first one set wins, so a command line that names two tools runs
 * one. Only the file check can give a code other than 0; the tools that print return 0 once they
 * have written to the stream.
 */
#include "app/scene_tools.h"

#include <ostream>
#include <string>

#include "app/headless.h"
#include "tools/scene_check.h"
#include "tools/scene_schema.h"

namespace app {

tools::ReferencePage AgentReferencePage() {
    return {"Agent package reference",
            "Every type of the agent package that a scene file can name, with its own fields: their form in "
            "the file (docs/scene-format.md), the default a new component starts with, and what they mean. "
            "A type based on another has its base's fields too. The concepts and a worked guard are in "
            "docs/agents.md. Generated from the type registry by "
            "`hideout --agent-reference > docs/agent-reference.md`; a test checks that it is current.",
            "Mindrel.",
            {{"States", "Mindrel.BaseState"}, {"Triggers", "Mindrel.BaseTrigger"}},
            "The brain, the finder, animation and flight"};
}

std::optional<int> RunSceneTool(const Options& options, std::ostream& out) {
    if (!options.check.empty()) {
        return tools::CheckFiles(
            options.check,
            [&options](const std::string& file) {
                // Each file gets its own copy of the options with just the scene replaced, so the
                // lookup has the rest as given and the caller's options stay untouched.
                Options forFile = options;
                forFile.scene = file;
                return FindDataFolder(forFile);
            },
            out);
    }
    if (options.listTypes) {
        tools::ListTypes(out);
        return 0;
    }
    if (options.schema) {
        out << tools::SceneSchema();
        return 0;
    }
    if (options.agentReference) {
        tools::WriteReference(out, AgentReferencePage());
        return 0;
    }
    return std::nullopt;
}

}  // namespace app
