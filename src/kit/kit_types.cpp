#include "kit/kit_types.h"

namespace kit {

void RegisterKitTypes() {}

void ResetKitStatics() {}

}  // namespace kit
