/*
 * Answers path requests with a straight line and passes debug drawing on to the listed air spaces,
 * which do not influence the path.
 */
#include "flight/flight_navigation.h"

#include <array>
#include "engine/registration.h"

namespace Mindrel {

void FlightNavigation::GetPath(glm::vec3 startPoint, glm::vec3 destination, const GotPathDelegate& onGotPath,
                               const GotPathFailedDelegate&) {
    const std::array<glm::vec3, 2> path{startPoint, destination};
    // Runs the receiver before GetPath returns, so a request made from inside it nests.
    onGotPath(path);
}

void FlightNavigation::DrawGizmos(engine::Gizmos& gizmos) const {
    for (const engine::Ref<FlightArea>& area : flightAreas) {
        if (area) {
            area->DrawGizmos(gizmos);
        }
    }
}

void RegisterFlightNavigationTypes() {
    engine::Register<FlightNavigation>("Mindrel.FlightNavigation")
        .Field("flightAreas", &FlightNavigation::flightAreas,
               "the scene's air spaces; only drawn in the debug view");
}

}  // namespace Mindrel
