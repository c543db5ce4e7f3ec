// The game a person plays: the scenes of the build list in a window, advanced in fixed 1/60 s steps and
// drawn, heard and controlled through the desktop platform.
#pragma once

#include <iosfwd>
#include <optional>

#include "app/options.h"

namespace app {

// Runs the game in a window until it is closed, or for `options.seconds` with `options.screenshot` set
// (frames of `options.dt`, then the PNG is written). Returns the exit code, or nothing when no window can
// be opened (after one line on `errors` saying why), for the caller to run headless instead. A screenshot
// without a window is a failure: one line and exit code 1.
std::optional<int> RunWindow(const Options& options, std::ostream& out, std::ostream& errors);

}  // namespace app
