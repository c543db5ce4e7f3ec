/*
 * Draws an air space's box for debugging and registers its size for scene files.
 */
#include "flight/flight_area.h"

#include "engine/gizmos.h"
#include "engine/node.h"
#include "engine/registration.h"

namespace Mindrel {

void FlightArea::DrawGizmos(engine::Gizmos& gizmos) const {
    gizmos.SetColor({0, 1, 1, 0.25f});
    // The node's rotation and scale are not passed on to the box.
    gizmos.DrawCube(node().position(), size);
}

void RegisterFlightAreaTypes() {
    engine::Register<FlightArea>("Mindrel.FlightArea")
        .Field("size", &FlightArea::size, "the box's size along each axis");
}

}  // namespace Mindrel
