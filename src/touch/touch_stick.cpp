/*
 * Forwards a drag to the world's input as the stick chosen by the `stick` field, and registers
 * that field and its enum by name.
 */
#include "touch/touch_stick.h"

#include "engine/registration.h"

namespace touch {

void TouchStick::Drag(glm::vec2 axes) {
    SetStick(world(), stick, axes);
}

void RegisterTouchStickTypes() {
    engine::RegisterEnum<Stick>({{Stick::Move, "Move"}, {Stick::Look, "Look"}});
    engine::Register<TouchStick>("touch.TouchStick")
        .Base<engine::OnScreenStick>()
        .Field("stick", &TouchStick::stick);
}

}  // namespace touch
