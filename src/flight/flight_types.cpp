#include "flight/flight_types.h"

#include "agent/mindrels.h"
#include "engine/registration.h"
#include "flight/flight_area.h"
#include "flight/flight_navigation.h"
#include "flight/flight_navigator.h"

namespace Mindrel {

void RegisterFlightTypes() {
    engine::Register<FlightArea>("Mindrel.FlightArea").Field("size", &FlightArea::size);
    engine::Register<FlightNavigation>("Mindrel.FlightNavigation")
        .Field("flightAreas", &FlightNavigation::flightAreas);
    engine::RegisterEnum<FlightNavigator::Axis>({"x", "y", "z"});
    engine::Register<FlightNavigator>("Mindrel.FlightNavigator")
        .Field("navigation", &FlightNavigator::navigation)
        .Field("ai", &FlightNavigator::ai)
        .Field("speed", &FlightNavigator::speed)
        .Field("rotationSpeed", &FlightNavigator::rotationSpeed)
        .Field("center", &FlightNavigator::center)
        .Field("height", &FlightNavigator::height)
        .Field("radius", &FlightNavigator::radius)
        .Field("axis", &FlightNavigator::axis)
        .Field("flying", &FlightNavigator::flying)
        .Field("maxFailureCount", &FlightNavigator::maxFailureCount)
        .Operation("SetDestination", &FlightNavigator::SetDestination);
}

}  // namespace Mindrel
