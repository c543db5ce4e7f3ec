#include "engine/engine_types.h"

#include "engine/nav/face_movement.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/off_mesh_link.h"
#include "engine/physics/collider.h"

namespace engine {

// Each family registers at the end of its own .cpp.
void RegisterEngineTypes() {
    RegisterColliderTypes();
    RegisterNavMeshAgentTypes();
    RegisterOffMeshLinkTypes();
    RegisterFaceMovementTypes();
    RegisterMediaTypes();
}

void ResetEngineStatics() {
    ResetMediaStatics();
}

}  // namespace engine
