// The headless runner: loads a scene, simulates it on fixed frames, the bot (or no one) playing, and prints
// the timeline with the log, and a summary.
#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>

#include "app/options.h"

namespace engine {
class World;
}

namespace app {

class Driver;
class Timeline;
struct Recording;
struct RecordingHeader;

// --data when given; else the nearest folder above the scene file that holds the build list; else the
// game's own data.
std::filesystem::path FindDataFolder(const Options& options);

// Sets a world up for a run of the options: data folder, log lines to `out`, preferences and the first
// scene. False, with one line on `errors`, when the preferences or the scene do not open. With `header`,
// takes the session's recording header (--record) as it begins: after the preferences open, before the
// first scene loads.
bool PrepareWorld(const Options& options, engine::World& world, std::ostream& out, std::ostream& errors,
                  RecordingHeader* header = nullptr);
// PrepareWorld's two halves: everything but the first scene, then the scene.
bool SetUpWorld(const Options& options, engine::World& world, std::ostream& out, std::ostream& errors);
bool LoadFirstScene(const Options& options, engine::World& world, std::ostream& errors);

// The world of a run, made and prepared: as the options say, taking the session's `header`; or, with
// --replay, as the recording read into `recording` began. Null after one line on `errors`, with the exit
// code to end on in `failed` (2 for a recording refused, else 1).
std::unique_ptr<engine::World> StartWorld(const Options& options, Recording& recording,
                                          RecordingHeader& header, std::ostream& out, std::ostream& errors,
                                          int& failed);

// Runs the loaded world for `seconds` of game time on frames of `dt`: the driver, when there is one, thinks
// before each frame, and the timeline looks at each frame after it is run. Stops early when the driver's play
// ends or the game quits; game time stands still while an advert covers the screen, so twice `seconds` of
// real time end the run too. `sceneLoaded` runs after every scene (re)load, for the caller's own followers.
void RunFrames(engine::World& world, Driver* driver, Timeline& timeline, float seconds, float dt,
               const std::function<void()>& sceneLoaded);

// Returns the process exit code: 0 after a full run, 1 when the scene does not load or the sound recording,
// session recording or run report asked for cannot be made. With --replay: 0 when the recording replays
// with every check passed, 1 where it goes apart, 2 for a recording it refuses.
int RunHeadless(const Options& options, std::ostream& out, std::ostream& errors);

}  // namespace app
