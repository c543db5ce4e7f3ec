#include "agent/agent_types.h"

#include "agent/core_types.h"
#include "agent/states/combat_state_types.h"
#include "agent/states/general_state_types.h"
#include "agent/triggers/trigger_types.h"

namespace Mindrel {

// Each family's registration function lives beside its classes.
void RegisterAgentTypes() {
    RegisterCoreTypes();  // the bases first: concrete states and triggers name them
    RegisterTriggerTypes();
    RegisterCombatStateTypes();
    RegisterGeneralStateTypes();
}

void ResetAgentStatics() {
    ResetCoreStatics();
}

}  // namespace Mindrel
