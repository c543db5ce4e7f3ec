#include "register_all_types.h"

#include "engine/engine_types.h"

namespace hideout {

void RegisterAllTypes() { engine::RegisterEngineTypes(); }

void ResetAllStatics() { engine::ResetEngineStatics(); }

}  // namespace hideout
