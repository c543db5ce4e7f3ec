#include "agent/agent_types.h"

namespace Mindrel {

// Each family's registration function lives beside its classes.
void RegisterAgentTypes() {}

void ResetAgentStatics() {}

}  // namespace Mindrel
