#include "engine/engine_types.h"

namespace engine {

void RegisterEngineTypes() {
    RegisterPhysicsTypes();
    RegisterNavigationTypes();
    RegisterMediaTypes();
}

void ResetEngineStatics() {
    ResetMediaStatics();
}

}  // namespace engine
