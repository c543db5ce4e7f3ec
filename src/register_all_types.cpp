#include "register_all_types.h"

#include "agent/agent_types.h"
#include "engine/engine_types.h"
#include "flight/flight_types.h"

namespace hideout {

void RegisterAllTypes() {
    engine::RegisterEngineTypes();
    Mindrel::RegisterAgentTypes();
    Mindrel::RegisterFlightTypes();
}

void ResetAllStatics() {
    engine::ResetEngineStatics();
    Mindrel::ResetAgentStatics();
}

}  // namespace hideout
