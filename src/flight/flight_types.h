// Registration of the flight navigation types with the type registry.
#pragma once

namespace Mindrel {

// Registers FlightArea, FlightNavigation and FlightNavigator; safe to call more than once.
void RegisterFlightTypes();

}  // namespace Mindrel
