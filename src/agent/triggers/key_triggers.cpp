/*
 * Asks the world's input whether the configured key went down or up this frame; no key state is
 * kept here, so a change is seen only if the trigger is evaluated in that frame.
 */
#include "agent/triggers/key_triggers.h"

#include "engine/registration.h"
#include "engine/world.h"

namespace Mindrel {

bool KeyDownTrigger::Evaluate(Mindrels&) {
    return world().input().GetKeyDown(keycode);
}

bool KeyUpTrigger::Evaluate(Mindrels&) {
    return world().input().GetKeyUp(keycode);
}

void RegisterKeyTriggerTypes() {
    engine::Register<KeyDownTrigger>("Mindrel.KeyDownTrigger")
        .Base<BaseTrigger>()
        .Field("keycode", &KeyDownTrigger::keycode,
               "key code that fires the trigger the frame it goes down (101: E)");
    engine::Register<KeyUpTrigger>("Mindrel.KeyUpTrigger")
        .Base<BaseTrigger>()
        .Field("keycode", &KeyUpTrigger::keycode,
               "key code that fires the trigger the frame it goes up (101: E)");
}

}  // namespace Mindrel
