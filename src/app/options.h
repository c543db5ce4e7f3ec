// The command line of the hideout executable.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/playtest/seeds.h"
#include "touch/player_device.h"

namespace app {

// What the headless bot does. win: finds every notebook, opens every lock, answers the board, hides from
// enemies that see it and leaves by the exit. caught: lets the first enemy catch it, watches the rewarded
// video, then plays as win. naive: plays as a first-time player, to the nearest objective without watching
// for enemies, hiding only from one that has seen it from near by. idle: does nothing.
enum class BotMode { Win, Caught, Naive, Idle };
std::optional<BotMode> ParseBotMode(std::string_view text);
const char* BotModeName(BotMode mode);

struct Options {
    bool headless = false;
    std::string scene;        // scene file; empty: scene 0 of the build list
    std::string dataFolder;   // empty: found from the scene file, else "data"
    std::string preferences;  // preferences file; empty: the user's config directory
    std::string settings;     // the front end's settings file; empty: the player's, when the player plays
    float seconds = 10;       // game seconds a headless run lasts; the window's, when given
    float dt = 1.0f / 60;     // frame time of a headless run
    uint32_t seed = 1;
    uint32_t hashEvery = 0;      // headless: print the world's state hash after every N-th frame; 0: never
    bool agentHistory = false;   // headless: print each agent's switches with their triggers at the end
    BotMode bot = BotMode::Win;  // headless: the bot's way of playing a level
    bool botGiven = false;       // --bot was given: the window lets the bot play too
    std::string screenshot;      // window: after `seconds` of game time, write this PNG and exit
    std::string recordSound;     // headless: mix what the player hears into this WAV file
    bool debugView = false;      // window: open the AI debug view from the start
    // window: the on-screen controls drawn by the device in hand, or always, or never
    touch::OnScreenControls touchControls = touch::OnScreenControls::Auto;
    std::vector<int> presses;    // window: keys pressed one after another from the start (engine codes)
    std::vector<std::string> check;  // scene and prefab files to check without running them
    bool listTypes = false;          // print every registered type with its fields
    bool schema = false;             // print a JSON Schema of scene files
    bool agentReference = false;     // print the agent package's reference in Markdown
    bool listBindings = false;       // print the binding table: keys, controller and touch buttons
    bool help = false;
    bool secondsGiven = false;  // --seconds was given: a playtest keeps its own default otherwise

    // Playtests (app/playtest/): the bot plays many seeds, each run a process of its own, into one report.
    bool playtest = false;                     // --playtest
    std::optional<playtest::SeedRange> seeds;  // --seeds A-B
    unsigned jobs = 0;                         // --jobs N, runs at once; 0: one per core
    playtest::Shard shard;                     // --shard K/N
    std::string report;                        // --report DIR
    std::string baseline;                      // --baseline DIR, a report to compare with
    std::vector<std::string> mergeReports;     // --merge-reports OUT DIR...
    float wallSeconds = 60;                    // --wall-seconds: a playtest run's limit of wall time
    float difficulty = 1;                      // --difficulty 0.5, 1 or 1.5: the enemies' difficulty factor
    std::string runReport;                     // --run-report FILE: a headless run writes its result there

    // Recordings (app/recording/, docs/recordings.md).
    std::string record;   // --record FILE: the session is written there as it is played
    std::string replay;   // --replay FILE: a recorded session played back and checked, headless...
    bool window = false;  // --window: ... or in the window
};

// Parses the arguments after the program name; on a bad argument returns nothing and sets `error`.
std::optional<Options> ParseOptions(const std::vector<std::string>& arguments, std::string& error);

extern const char* const kUsage;

}  // namespace app
