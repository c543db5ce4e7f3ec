// The fault helpers are the engine's now (engine/faults.h), and ReportMissing is named ReportFault there;
// this header stays only until its last includes are pointed there.
#pragma once

#include <utility>

#include "engine/faults.h"

namespace game {

template <class... Args>
void ReportMissing(Args&&... args) {
    engine::ReportFault(std::forward<Args>(args)...);
}

}  // namespace game
