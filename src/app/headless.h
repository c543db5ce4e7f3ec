// The headless runner: loads a scene, simulates it on fixed frames and prints a timeline and a summary.
#pragma once

#include <iosfwd>

#include "app/options.h"

namespace app {

// Returns the process exit code: 0 after a full run, 1 when the scene does not load.
int RunHeadless(const Options& options, std::ostream& out, std::ostream& errors);

}  // namespace app
