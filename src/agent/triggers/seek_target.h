// Pinning a seek state's target: the triggers that hand the chase a node (speed, hearing, sight) all do it
// the same way, before their transition.
#pragma once

#include "agent/states/seek_state.h"

namespace Mindrel {

// The seek state heads for `target` (none lets it search one and keep that one pinned).
inline void PinSeekTarget(SeekState& seekState, engine::Node* target) {
    seekState.specifySeekTarget = true;
    seekState.seekTarget = target;
}

}  // namespace Mindrel
