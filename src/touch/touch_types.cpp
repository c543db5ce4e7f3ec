#include "touch/touch_types.h"

namespace touch {

void RegisterTouchTypes() {}

void ResetTouchStatics() {}

}  // namespace touch
