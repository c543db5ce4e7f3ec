#include "flight/flight_types.h"

#include "flight/flight_area.h"
#include "flight/flight_navigation.h"
#include "flight/flight_navigator.h"

namespace Mindrel {

// Each family registers at the end of its own .cpp.
void RegisterFlightTypes() {
    RegisterFlightAreaTypes();
    RegisterFlightNavigationTypes();
    RegisterFlightNavigatorTypes();
}

}  // namespace Mindrel
