// The headless runner: loads a scene, simulates it on fixed frames, the bot (or no one) playing, and prints
// the timeline with the log, and a summary.
#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>

#include "app/options.h"

namespace engine {
class World;
}

namespace app {

class Driver;
class Timeline;

// --data when given; else the nearest folder above the scene file that holds the build list; else the
// game's own data.
std::filesystem::path FindDataFolder(const Options& options);

// Sets a world up for a run of the options: data folder, log lines to `out`, preferences and the first
// scene. False, with one line on `errors`, when the preferences or the scene do not open.
bool PrepareWorld(const Options& options, engine::World& world, std::ostream& out, std::ostream& errors);

// Runs the loaded world for `seconds` of game time on frames of `dt`: the driver, when there is one, thinks
// before each frame, and the timeline looks at each frame after it is run. Stops early when the driver's play
// ends or the game quits; game time stands still while an advert covers the screen, so twice `seconds` of
// real time end the run too. `sceneLoaded` runs after every scene (re)load, for the caller's own followers.
void RunFrames(engine::World& world, Driver* driver, Timeline& timeline, float seconds, float dt,
               const std::function<void()>& sceneLoaded);

// Returns the process exit code: 0 after a full run, 1 when the scene does not load or the sound recording
// or run report asked for cannot be made.
int RunHeadless(const Options& options, std::ostream& out, std::ostream& errors);

}  // namespace app
