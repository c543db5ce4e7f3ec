// The report's picture: the floor plan from above (the navigation mesh light, the walls dark, the hiding
// spots green), the enemies' walked ways faintly in blue, and density-shaded where the player was seen
// (orange) and caught (red).
#pragma once

#include <filesystem>

#include "engine/status.h"

namespace app::playtest {

class Tallies;

engine::Status WriteHeatMap(const Tallies& tallies, const std::filesystem::path& file);

}  // namespace app::playtest
