#include "engine/engine_types.h"

namespace engine {
void RegisterMediaTypes() {}
}  // namespace engine
