/*
 * Registers the two navigation components, NavMeshAgent and OffMeshLink, under their names, and
 * pairs each listed field's name with the member that holds it. Both go through the same chained
 * Register call, so making a further member available by name takes one more Field line here.
 */
#include "engine/engine_types.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/off_mesh_link.h"
#include "engine/registration.h"

namespace engine {

void RegisterNavigationTypes() {
    Register<NavMeshAgent>("NavMeshAgent")
        .Field("speed", &NavMeshAgent::speed)
        .Field("angularSpeed", &NavMeshAgent::angularSpeed)
        .Field("acceleration", &NavMeshAgent::acceleration)
        .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .Field("radius", &NavMeshAgent::radius)
        .Field("height", &NavMeshAgent::height)
        .Field("baseOffset", &NavMeshAgent::baseOffset)
        .Field("autoTraverseOffMeshLink", &NavMeshAgent::autoTraverseOffMeshLink)
        .Field("updatePosition", &NavMeshAgent::updatePosition)
        .Field("areaMask", &NavMeshAgent::areaMask);
    // The two ends are references to nodes, not points, so their positions are read from wherever
    // those nodes stand.
    Register<OffMeshLink>("OffMeshLink")
        .Field("startTransform", &OffMeshLink::startTransform)
        .Field("endTransform", &OffMeshLink::endTransform)
        .Field("biDirectional", &OffMeshLink::biDirectional)
        .Field("radius", &OffMeshLink::radius)
        .Field("area", &OffMeshLink::area);
}

}  // namespace engine
