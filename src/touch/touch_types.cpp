/*
 * Gathers the module's registration functions behind one call, and resets its shared state: no
 * controls instance, keys and mouse as last device, automatic drawing of the controls.
 */
#include "touch/touch_types.h"

#include "touch/button_sprite.h"
#include "touch/player_device.h"
#include "touch/touch_button.h"
#include "touch/touch_controls.h"
#include "touch/touch_stick.h"

namespace touch {

void RegisterTouchTypes() {
    RegisterTouchControlsTypes();
    RegisterTouchButtonTypes();
    RegisterTouchStickTypes();
    RegisterButtonSpriteTypes();
}

void ResetTouchStatics() {
    ResetTouchControlsStatics();
    PlayerDevice::lastUsed = Device::KeysAndMouse;
    PlayerDevice::onScreenControls = OnScreenControls::Auto;
}

}  // namespace touch
