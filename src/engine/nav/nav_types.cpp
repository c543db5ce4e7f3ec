#include "engine/engine_types.h"

namespace engine {
void RegisterNavigationTypes() {}
}  // namespace engine
