/*
 * Registers OffMeshLink by name with its two end nodes, its direction flag, radius and area, each
 * tied to its member.
 */
#include "engine/nav/off_mesh_link.h"

#include "engine/registration.h"

namespace engine {

void RegisterOffMeshLinkTypes() {
    Register<OffMeshLink>("OffMeshLink")
        .Field("startTransform", &OffMeshLink::startTransform)
        .Field("endTransform", &OffMeshLink::endTransform)
        .Field("biDirectional", &OffMeshLink::biDirectional)
        .Field("radius", &OffMeshLink::radius)
        .Field("area", &OffMeshLink::area);
}

}  // namespace engine
