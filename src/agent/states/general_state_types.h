// Registration of the general-purpose states (simple, idle, patrol, wander, tag, defend, flee and
// off-mesh-link states) for scene files.
#pragma once

namespace Mindrel {

void RegisterGeneralStateTypes();

}  // namespace Mindrel
