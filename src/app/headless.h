// The headless runner: loads a scene, simulates it on fixed frames and prints a timeline and a summary.
#pragma once

#include <filesystem>
#include <iosfwd>

#include "app/options.h"

namespace engine {
class World;
}

namespace app {

// --data when given; else the nearest folder above the scene file that holds the build list; else the
// game's own data.
std::filesystem::path FindDataFolder(const Options& options);

// Sets a world up for a run of the options: data folder, log lines to `out`, preferences and the first
// scene. False, with one line on `errors`, when the preferences or the scene do not open.
bool PrepareWorld(const Options& options, engine::World& world, std::ostream& out, std::ostream& errors);

// Returns the process exit code: 0 after a full run, 1 when the scene does not load or the sound recording
// asked for cannot be made.
int RunHeadless(const Options& options, std::ostream& out, std::ostream& errors);

}  // namespace app
