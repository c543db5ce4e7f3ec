/*
 * Turns the command line into an Options, or into one line saying what is wrong with it.
 * ParseOptions walks the arguments: FindFlag looks each one up in the kFlags table, and ApplyFlag
 * passes what follows it to the handler in its row, which writes the option. Rules that involve
 * more than one flag are tested after the walk, so the order of flags does not matter to them.
 * Handlers may leave a half-set Options behind on failure, because ParseOptions then returns
 * nothing.
 */
#include "app/options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <span>
#include <string_view>
#include <utility>

#include "app/run_length.h"
#include "touch/keys.h"

namespace app {

// Printed by --help and after an argument error. The text is kept by hand: a new flag needs a row
// in kFlags as well as its lines here, and the defaults named here have to follow those of
// Options.
const char* const kUsage =
    "usage: hideout [--headless] [--scene FILE] [--seconds N] [--seed S] [--bot MODE] [--dt D] [--data DIR]\n"
    "               [--preferences FILE] [--settings FILE] [--screenshot FILE] [--press KEYS]\n"
    "               [--record-sound FILE] [--debug-view] [--touch-controls MODE]\n"
    "       hideout --check FILE... [--data DIR] | --list-types | --schema | --agent-reference | "
    "--list-bindings\n"
    "  --headless    run without a window, driven by the simulation, printing a timeline\n"
    "  --scene FILE  scene file to run (default: scene 0 of the build list)\n"
    "  --seconds N   game seconds to simulate when headless (default 10; at most 36000000 frames of --dt);\n"
    "                in the window, the session ends after them when given\n"
    "  --seed S      random seed; the same seed gives the same run (default 1)\n"
    "  --hash-every N  headless: print the world's state hash after every N-th frame, to compare runs\n"
    "  --agent-history  headless: at the end, print each agent's state switches with the triggers that made\n"
    "                   them, by frame (the frames of --hash-every)\n"
    "  --bot MODE    how the bot plays a level: win, caught, naive or idle (headless default win; window:\n"
    "                none)\n"
    "  --dt D        frame time in seconds when headless (default 1/60)\n"
    "  --data DIR    data folder (default: the one holding the scene, else ./data)\n"
    "  --preferences FILE  preferences file (default: hideout/preferences.json in the config directory;\n"
    "                      a run the bot plays keeps them in memory)\n"
    "  --settings FILE  the window's settings file (default: hideout/settings.json in the config directory;\n"
    "                   a run the bot plays or that takes a screenshot keeps them in memory)\n"
    "  --screenshot FILE   in the window: play --seconds / --dt frames, write a PNG, exit\n"
    "  --press KEYS  in the window: press these keys one after another, 0.25 s apart from the start (names\n"
    "                as --list-bindings prints them, with Up, Down, Left, Right and Return; "
    "comma-separated)\n"
    "  --record-sound FILE  headless: mix the sound as the player hears it into a WAV file (stereo, 44.1 "
    "kHz)\n"
    "  --debug-view  in the window: open the AI debug view (F1) from the start\n"
    "  --touch-controls MODE  in the window: draw the on-screen controls while the player touches the\n"
    "                screen (auto, the default), always (shown) or never (hidden)\n"
    "  --check FILE...  load each scene or prefab without running it, print every fault; exit 1 on any\n"
    "  --list-types  print every registered component and record type with its fields and defaults\n"
    "  --schema      print a JSON Schema of scene files, for editors (see docs/scene-format.md)\n"
    "  --agent-reference  print the agent package's types and fields as Markdown (docs/agent-reference.md)\n"
    "       hideout --playtest --seeds A-B --report DIR [--jobs N] [--shard K/N] [--baseline DIR] [--bot "
    "MODE]\n"
    "               [--difficulty D] [--scene FILE] [--seconds N] [--wall-seconds N]\n"
    "       hideout --merge-reports OUT DIR... [--baseline DIR]\n"
    "  --playtest    the bot plays every seed headless, each run a process of its own, into a report in DIR\n"
    "  --jobs N      runs at once (default: one per core)\n"
    "  --shard K/N   play every N-th seed of the range from the K-th, for a report to merge with the others\n"
    "  --baseline DIR  put an earlier report's figures beside this one's, with the change in win rate\n"
    "  --difficulty D  the enemies' difficulty: 0.5, 1 or 1.5 (default 1)\n"
    "  --seconds N   with --playtest: a run's limit of game time (default 600)\n"
    "  --wall-seconds N  a playtest run's limit of wall time (default 60); past it the run is timed out\n"
    "  --merge-reports OUT DIR...  join the reports of shards into one report in OUT\n"
    "  --run-report FILE  headless: write the run's result as JSON, as a playtest collects it\n"
    "  --list-bindings  print the keys, controller buttons and touch buttons of every action\n"
    "       hideout --replay FILE [--window] [--data DIR]\n"
    "  --record FILE  write the session as it is played (window or headless) to FILE (docs/recordings.md)\n"
    "  --replay FILE  play a recorded session back, headless, checking its state hashes; exit 1 where it\n"
    "                 goes apart\n"
    "  --window      with --replay: play it back in the window (Esc pauses, closing the window quits)\n";

// Compares with the names BotModeName gives, so the spelling is kept in one place. A new mode has
// to join this list too, or it cannot be chosen. The match is exact: "Win" is refused.
std::optional<BotMode> ParseBotMode(std::string_view text) {
    for (BotMode mode : {BotMode::Win, BotMode::Caught, BotMode::Naive, BotMode::Idle}) {
        if (text == BotModeName(mode)) {
            return mode;
        }
    }
    return std::nullopt;
}

// The switch has no default, which lets a compiler warn when a new mode has no name; "?" is left
// for a value outside the enumeration.
const char* BotModeName(BotMode mode) {
    switch (mode) {
        case BotMode::Win:
            return "win";
        case BotMode::Caught:
            return "caught";
        case BotMode::Naive:
            return "naive";
        case BotMode::Idle:
            return "idle";
    }
    return "?";
}

namespace {

// The whole text has to be the number: "12x" stops at the x and is refused, as are an empty text,
// a leading space or plus sign, and a value too large for T. A refused text may still have changed
// `out`: "12x" leaves 12 there.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// from_chars also reads "inf" and "nan". Infinity would pass the comparison with 0, so finiteness
// is tested on its own.
bool ParsePositive(const std::string& text, float& out) {
    return ParseNumber(text, out) && std::isfinite(out) && out > 0;
}

// A Value flag takes the next argument even if it starts with a dash, so "-1" reaches the handler
// and is judged there. A Files flag takes arguments until one starts with two dashes.
enum class Takes { Nothing, Value, Files };

// One flag of the command line: what follows it and what it sets. `apply` says whether the value was good;
// `expected` describes a good one for the error message.
struct Flag {
    std::string_view name;
    Takes takes;
    // Empty where the handler accepts any value, since the message that quotes it is then not
    // built.
    const char* expected;
    // A plain function pointer, so the table can be a compile-time constant; handlers therefore
    // cannot capture anything.
    bool (*apply)(Options& options, const std::string& value);
};

// The member pointer is a template argument, which gives each option its own function with the
// signature Flag::apply needs. The value is ignored.
template <bool Options::*field>
bool Switch(Options& options, const std::string&) {
    options.*field = true;
    return true;
}

// Takes any text, even an empty one, which then reads like a flag not given: an empty scene loads
// the first of the build list. When a flag is repeated the last value stays.
template <std::string Options::*field>
bool Text(Options& options, const std::string& value) {
    options.*field = value;
    return true;
}

template <float Options::*field>
bool Positive(Options& options, const std::string& value) {
    return ParsePositive(value, options.*field);
}

// Called once for each file, so files from a repeated --check add up.
bool AddFileToCheck(Options& options, const std::string& file) {
    options.check.push_back(file);
    return true;
}

// botGiven tells a mode that was asked for from the default. A window run with --bot win keeps its
// preferences in memory for that reason, although win may be the default mode.
bool SetBot(Options& options, const std::string& value) {
    const std::optional<BotMode> mode = ParseBotMode(value);
    if (mode) {
        options.bot = *mode;
        options.botGiven = true;
    }
    return mode.has_value();
}

bool SetSeed(Options& options, const std::string& value) {
    return ParseNumber(value, options.seed);
}

// secondsGiven tells a length that was typed from the default one, which the window does not end
// on. It is set before the value is judged, which has no effect on a refused value because the
// options are dropped.
bool SetSeconds(Options& options, const std::string& value) {
    options.secondsGiven = true;
    return ParsePositive(value, options.seconds);
}

bool SetSeeds(Options& options, const std::string& value) {
    options.seeds = playtest::ParseSeedRange(value);
    return options.seeds.has_value();
}

// The field is not optional, so a refused text stores a default shard and the failure is told by
// the return value alone.
bool SetShard(Options& options, const std::string& value) {
    const std::optional<playtest::Shard> shard = playtest::ParseShard(value);
    options.shard = shard.value_or(playtest::Shard{});
    return shard.has_value();
}

bool SetJobs(Options& options, const std::string& value) {
    return ParseNumber(value, options.jobs) && options.jobs >= 1 && options.jobs <= 512;
}

// Comparing floats with == works here because 0.5, 1 and 1.5 are exact in binary: "1.50" is
// accepted and "1.49" is not.
bool SetDifficulty(Options& options, const std::string& value) {
    return ParseNumber(value, options.difficulty) &&
           (options.difficulty == 0.5f || options.difficulty == 1.0f || options.difficulty == 1.5f);
}

bool SetTouchControls(Options& options, const std::string& value) {
    const std::pair<const char*, touch::OnScreenControls> names[] = {
        {"auto", touch::OnScreenControls::Auto},
        {"shown", touch::OnScreenControls::Shown},
        {"hidden", touch::OnScreenControls::Hidden}};
    for (const auto& [name, setting] : names) {
        if (value == name) {
            options.touchControls = setting;
            return true;
        }
    }
    return false;
}

bool AddReportToMerge(Options& options, const std::string& folder) {
    options.mergeReports.push_back(folder);
    return true;
}

// Cuts the value at its commas and looks up each name. In "Up,Return" the first comma is at 2,
// giving "Up"; the next search starts at 3 and finds none, so the end is clamped to the size, 9,
// giving "Return", and the start moves to 10, past the end. The <= lets the empty name after a
// trailing comma, or an empty value, be looked up as well instead of being dropped.
bool SetPresses(Options& options, const std::string& value) {
    for (size_t start = 0; start <= value.size();) {
        const size_t end = std::min(value.find(',', start), value.size());
        const int key = touch::keys::FromName(std::string_view(value).substr(start, end - start));
        if (key < 0) {
            return false;
        }
        options.presses.push_back(key);
        start = end + 1;
    }
    return true;
}

// Zero is refused because it is how RunHeadless knows that no hashes were asked for, and
// FollowHashes divides by this number.
bool SetHashEvery(Options& options, const std::string& value) {
    return ParseNumber(value, options.hashEvery) && options.hashEvery != 0;
}

// One row for each spelling, so --help and -h set the same field from two rows. A row whose
// handler can refuse a value needs a text in `expected`, which completes "NAME needs ...". The
// names are compared as text with the clash lists below, so renaming a flag means changing it
// there too.
constexpr Flag kFlags[] = {
    {"--headless", Takes::Nothing, "", Switch<&Options::headless>},
    {"--debug-view", Takes::Nothing, "", Switch<&Options::debugView>},
    {"--touch-controls", Takes::Value, "auto, shown or hidden", SetTouchControls},
    {"--help", Takes::Nothing, "", Switch<&Options::help>},
    {"-h", Takes::Nothing, "", Switch<&Options::help>},
    {"--list-types", Takes::Nothing, "", Switch<&Options::listTypes>},
    {"--schema", Takes::Nothing, "", Switch<&Options::schema>},
    {"--agent-reference", Takes::Nothing, "", Switch<&Options::agentReference>},
    {"--agent-history", Takes::Nothing, "", Switch<&Options::agentHistory>},
    {"--list-bindings", Takes::Nothing, "", Switch<&Options::listBindings>},
    {"--check", Takes::Files, "at least one file", AddFileToCheck},
    {"--scene", Takes::Value, "", Text<&Options::scene>},
    {"--data", Takes::Value, "", Text<&Options::dataFolder>},
    {"--preferences", Takes::Value, "", Text<&Options::preferences>},
    {"--settings", Takes::Value, "", Text<&Options::settings>},
    {"--press", Takes::Value, "key names separated by commas", SetPresses},
    {"--screenshot", Takes::Value, "", Text<&Options::screenshot>},
    {"--record-sound", Takes::Value, "", Text<&Options::recordSound>},
    {"--seconds", Takes::Value, "a number above 0", SetSeconds},
    {"--dt", Takes::Value, "a number above 0", Positive<&Options::dt>},
    {"--bot", Takes::Value, "win, caught, naive or idle", SetBot},
    {"--seed", Takes::Value, "a whole number from 0 to 4294967295", SetSeed},
    {"--hash-every", Takes::Value, "a whole number of frames from 1 to 4294967295", SetHashEvery},
    {"--playtest", Takes::Nothing, "", Switch<&Options::playtest>},
    {"--seeds", Takes::Value, "a range A-B of whole numbers from 0 to 4294967295, A at most B", SetSeeds},
    {"--jobs", Takes::Value, "a whole number of runs at once from 1 to 512", SetJobs},
    {"--shard", Takes::Value, "K/N, whole numbers with K from 1 to N", SetShard},
    {"--report", Takes::Value, "", Text<&Options::report>},
    {"--baseline", Takes::Value, "", Text<&Options::baseline>},
    {"--merge-reports", Takes::Files, "an output folder and the report folders", AddReportToMerge},
    {"--wall-seconds", Takes::Value, "a number above 0", Positive<&Options::wallSeconds>},
    {"--difficulty", Takes::Value, "0.5, 1 or 1.5", SetDifficulty},
    {"--run-report", Takes::Value, "", Text<&Options::runReport>},
    {"--record", Takes::Value, "", Text<&Options::record>},
    {"--replay", Takes::Value, "", Text<&Options::replay>},
    {"--window", Takes::Nothing, "", Switch<&Options::window>},
};

// A recording holds how its session began, and is of one run: what a replay takes from it, or a recording
// cannot be, is not given with it.
constexpr std::string_view kNotWithReplay[] = {"--scene",       "--seed",     "--dt",        "--difficulty",
                                               "--preferences", "--bot",      "--seconds",   "--record",
                                               "--screenshot",  "--playtest", "--run-report"};
constexpr std::string_view kNotWithRecord[] = {"--playtest", "--merge-reports", "--check"};
constexpr std::string_view kNotWithWindow[] = {"--headless"};

// A flag, the flags it cannot stand beside, and the reason that ends the message. The span only
// views its list, which therefore has to be a constant that lasts as long as the table.
struct Clash {
    std::string_view flag;
    std::span<const std::string_view> others;
    const char* why;
};

constexpr Clash kClashes[] = {
    {"--replay", kNotWithReplay,
     "a replay takes its scene, seed, frame time, difficulty and preferences from the recording and runs to "
     "its end"},
    {"--window", kNotWithWindow, "a replay is headless unless --window is given"},
    {"--record", kNotWithRecord, "a recording is of one session"},
};

// Goes by the flags that were typed and not by their values, so --seed 1 clashes with --replay
// even though 1 is the default seed. Returns true when there is a clash, with `error` set to the
// first one in table order, such as "--seed cannot be given with --replay: ..." and the reason.
bool FindClash(const std::vector<std::string_view>& given, std::string& error) {
    const auto has = [&](std::string_view flag) {
        return std::find(given.begin(), given.end(), flag) != given.end();
    };
    for (const Clash& clash : kClashes) {
        for (const std::string_view other : clash.others) {
            if (has(clash.flag) && has(other)) {
                error = std::string(other) + " cannot be given with " + std::string(clash.flag) + ": " +
                        clash.why;
                return true;
            }
        }
    }
    // Tested after the table, so --window with --headless is reported as a clash of the two and
    // not as a missing --replay.
    if (has("--window") && !has("--replay")) {
        error = "--window is for --replay: without it the game opens its window wherever there is a display";
        return true;
    }
    return false;
}

// The match is exact, so "--seed=5" is unknown: a value has to be an argument of its own. The
// pointer is into the constant table and stays good.
const Flag* FindFlag(const std::string& name) {
    for (const Flag& flag : kFlags) {
        if (flag.name == name) {
            return &flag;
        }
    }
    return nullptr;
}

// Applies the flag at arguments[at] with what follows it, leaving `at` on the last argument it used.
bool ApplyFlag(const Flag& flag, const std::vector<std::string>& arguments, size_t& at, Options& options,
               std::string& error) {
    const std::string name(flag.name);
    switch (flag.takes) {
        case Takes::Nothing:
            return flag.apply(options, {});
        case Takes::Value:
            if (at + 1 >= arguments.size()) {
                error = name + " needs a value";
                return false;
            }
            // The index moves on inside the call, so the message below quotes the refused value:
            // --dt 0 gives --dt needs a number above 0, not "0".
            if (!flag.apply(options, arguments[++at])) {
                error = name + " needs " + flag.expected + ", not \"" + arguments[at] + "\"";
                return false;
            }
            return true;
        case Takes::Files: {
            const size_t first = at + 1;
            // For --check a.json b.json --data d with the flag at 0, `at` stops at 2, and the
            // caller's own step then lands on --data. Only two dashes end the list, so "-h" here
            // would count as a file. The handlers' results are not looked at, as both that take
            // files accept anything.
            for (; at + 1 < arguments.size() && !arguments[at + 1].starts_with("--"); ++at) {
                flag.apply(options, arguments[at + 1]);
            }
            // `at` has not moved when nothing followed the flag, which leaves it one below
            // `first`.
            if (at < first) {
                error = name + " needs " + flag.expected;
                return false;
            }
            return true;
        }
    }
    // Reached only by a value outside the enumeration, since each case returns.
    return false;
}

}  // namespace

std::optional<Options> ParseOptions(const std::vector<std::string>& arguments, std::string& error) {
    Options options;
    // Views of the names in the constant table, not of the arguments.
    std::vector<std::string_view> given;
    // ApplyFlag leaves `at` on the last argument it used, so the increment brings the next flag.
    // The first bad argument ends the walk.
    for (size_t at = 0; at < arguments.size(); ++at) {
        const Flag* flag = FindFlag(arguments[at]);
        if (!flag) {
            error = "unknown argument \"" + arguments[at] + "\"";
            return std::nullopt;
        }
        if (!ApplyFlag(*flag, arguments, at, options, error)) {
            return std::nullopt;
        }
        given.push_back(flag->name);
    }
    if (FindClash(given, error)) {
        return std::nullopt;
    }
    if (options.headless && !options.screenshot.empty()) {
        error = "--screenshot takes the window's picture; it cannot be given with --headless";
        return std::nullopt;
    }
    // Another function than the frame loop of the same name: this one judges the length of the
    // run. It needs both the seconds and the frame time, so it waits until all flags are read, in
    // whichever order they came; the defaults give 10 s at 1/60, or 600 frames.
    if (!RunFrames(options.seconds, options.dt, error)) {
        return std::nullopt;
    }
    return options;
}

}  // namespace app
