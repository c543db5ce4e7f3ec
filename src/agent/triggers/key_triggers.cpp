#include "agent/triggers/key_triggers.h"

#include "engine/world.h"

namespace Mindrel {

bool KeyDownTrigger::Evaluate(Mindrels&) {
    return world().input().GetKeyDown(keycode);
}

bool KeyUpTrigger::Evaluate(Mindrels&) {
    return world().input().GetKeyUp(keycode);
}

}  // namespace Mindrel
