#include "app/options.h"

#include <charconv>
#include <cmath>

#include "app/bot.h"
#include "app/run_length.h"

namespace app {

const char* const kUsage =
    "usage: hideout [--headless] [--scene FILE] [--seconds N] [--seed S] [--bot MODE] [--dt D] [--data DIR]\n"
    "               [--preferences FILE] [--screenshot FILE] [--debug-view]\n"
    "       hideout --check FILE... [--data DIR] | --list-types | --schema\n"
    "  --headless    run without a window, driven by the simulation, printing a timeline\n"
    "  --scene FILE  scene file to run (default: scene 0 of the build list)\n"
    "  --seconds N   game seconds to simulate when headless (default 10; at most 36000000 frames of --dt)\n"
    "  --seed S      random seed; the same seed gives the same run (default 1)\n"
    "  --hash-every N  headless: print the world's state hash after every N-th frame, to compare runs\n"
    "  --bot MODE    how the bot plays a level: win, caught or idle (headless default win; window: none)\n"
    "  --dt D        frame time in seconds when headless (default 1/60)\n"
    "  --data DIR    data folder (default: the one holding the scene, else ./data)\n"
    "  --preferences FILE  preferences file (default: hideout/preferences.json in the config directory;\n"
    "                      a run the bot plays keeps them in memory)\n"
    "  --screenshot FILE   in the window: play N seconds (--seconds) on fixed frames, write a PNG, exit\n"
    "  --debug-view  in the window: open the AI debug view (F1) from the start\n"
    "  --check FILE...  load each scene or prefab without running it, print every fault; exit 1 on any\n"
    "  --list-types  print every registered component and record type with its fields and defaults\n"
    "  --schema      print a JSON Schema of scene files, for editors (see docs/scene-format.md)\n";

namespace {

template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

}  // namespace

std::optional<Options> ParseOptions(const std::vector<std::string>& arguments, std::string& error) {
    Options options;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& flag = arguments[i];
        auto value = [&]() -> const std::string* {
            if (i + 1 >= arguments.size()) {
                error = flag + " needs a value";
                return nullptr;
            }
            return &arguments[++i];
        };
        if (flag == "--headless") {
            options.headless = true;
        } else if (flag == "--debug-view") {
            options.debugView = true;
        } else if (flag == "--help" || flag == "-h") {
            options.help = true;
        } else if (flag == "--list-types") {
            options.listTypes = true;
        } else if (flag == "--schema") {
            options.schema = true;
        } else if (flag == "--check") {
            for (; i + 1 < arguments.size() && !arguments[i + 1].starts_with("--"); ++i) {
                options.check.push_back(arguments[i + 1]);
            }
            if (options.check.empty()) {
                error = "--check needs at least one file";
                return std::nullopt;
            }
        } else if (flag == "--scene" || flag == "--data" || flag == "--preferences" ||
                   flag == "--screenshot") {
            const std::string* text = value();
            if (!text) {
                return std::nullopt;
            }
            (flag == "--scene"         ? options.scene
             : flag == "--data"        ? options.dataFolder
             : flag == "--preferences" ? options.preferences
                                       : options.screenshot) = *text;
        } else if (flag == "--seconds" || flag == "--dt") {
            const std::string* text = value();
            float number = 0;
            if (!text) {
                return std::nullopt;
            }
            if (!ParseNumber(*text, number) || !std::isfinite(number) || number <= 0) {
                error = flag + " needs a number above 0, not \"" + *text + "\"";
                return std::nullopt;
            }
            (flag == "--seconds" ? options.seconds : options.dt) = number;
        } else if (flag == "--bot") {
            const std::string* text = value();
            if (!text) {
                return std::nullopt;
            }
            const std::optional<BotMode> mode = ParseBotMode(*text);
            if (!mode) {
                error = "--bot needs win, caught or idle, not \"" + *text + "\"";
                return std::nullopt;
            }
            options.bot = *mode;
            options.botGiven = true;
        } else if (flag == "--seed") {
            const std::string* text = value();
            if (!text) {
                return std::nullopt;
            }
            if (!ParseNumber(*text, options.seed)) {
                error = "--seed needs a whole number from 0 to 4294967295, not \"" + *text + "\"";
                return std::nullopt;
            }
        } else if (flag == "--hash-every") {
            const std::string* text = value();
            if (!text) {
                return std::nullopt;
            }
            if (!ParseNumber(*text, options.hashEvery) || options.hashEvery == 0) {
                error =
                    "--hash-every needs a whole number of frames from 1 to 4294967295, not \"" + *text + "\"";
                return std::nullopt;
            }
        } else {
            error = "unknown argument \"" + flag + "\"";
            return std::nullopt;
        }
    }
    if (!RunFrames(options.seconds, options.dt, error)) {
        return std::nullopt;
    }
    return options;
}

}  // namespace app
