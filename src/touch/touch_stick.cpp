#include "touch/touch_stick.h"

#include "engine/registration.h"

namespace touch {

void RegisterTouchStickTypes() {
    engine::RegisterEnum<Stick>({{Stick::Move, "Move"}, {Stick::Look, "Look"}});
    engine::Register<TouchStick>("touch.TouchStick").Field("stick", &TouchStick::stick);
}

}  // namespace touch
