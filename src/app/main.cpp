/*
 * Reads the command line and hands it to the first mode that claims it: help, the bindings list, a
 * scene tool, a playtest, the window or the headless runner. The mode's exit code passes through
 * Finish on its way out, so lost output can turn a success into a failure.
 */
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/bindings_list.h"
#include "app/headless.h"
#include "app/options.h"
#include "app/playtest/playtest.h"
#include "app/sandbox.h"
#include "app/scene_tools.h"
#include "app/settings/settings_screen.h"
#include "app/window/window_game.h"
#include "engine/printable_text.h"
#include "register_all_types.h"

namespace {

// A listing or a timeline that never reached its reader (a full disk) is a failed run, whatever it did.
int Finish(int code) {
    // Output is buffered, so a failed write may show only after the flush. A code that already
    // tells of a failure is kept: 2 stays 2, and only 0 becomes 1.
    std::cout.flush();
    if (!std::cout) {
        std::cerr << "hideout: could not write the output\n";
        return code == 0 ? 1 : code;
    }
    return code;
}

int Run(int argc, char** argv) {
    std::string error;
    const auto options = app::ParseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::cerr << "hideout: " << engine::PrintableText(error) << '\n' << app::kUsage;
        return 2;
    }
    if (options->help) {
        std::cout << app::kUsage;
        return 0;
    }
    // Types are registered before the tools and runs below, which list them or load scenes made of
    // them.
    hideout::RegisterAllTypes();
    app::RegisterSandboxTypes();
    app::RegisterSettingsTypes();
    if (options->listBindings) {
        app::PrintBindings(std::cout);
        return 0;
    }
    if (const std::optional<int> tool = app::RunSceneTool(*options, std::cout)) {
        return *tool;
    }
    if (const std::optional<int> playtest = app::playtest::RunPlaytestTool(*options, std::cout, std::cerr)) {
        return *playtest;
    }
    // A replay is headless unless asked into the window.
    if (!options->headless && (options->replay.empty() || options->window)) {
        // An empty result means no window was played in, and the run goes on headless with the
        // same options.
        if (const std::optional<int> played = app::RunWindow(*options, std::cout, std::cerr)) {
            return *played;
        }
    }
    return app::RunHeadless(*options, std::cout, std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
    return Finish(Run(argc, argv));
}
