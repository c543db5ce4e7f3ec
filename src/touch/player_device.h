// The player's device: the one they played with last, as the front end sees its events, and whether the
// on-screen controls are drawn for it. Class-wide, as there is one player at one screen. Drawn or not, the
// controls work as the scene shows and hides them (touch_input.h): this is how they look, not what they do.
#pragma once

namespace touch {

enum class Device { KeysAndMouse, Controller, TouchScreen };

// The player's setting: the on-screen controls follow the device, or are always or never drawn.
enum class OnScreenControls { Auto, Shown, Hidden };

struct PlayerDevice {
    static inline Device lastUsed = Device::KeysAndMouse;
    static inline OnScreenControls onScreenControls = OnScreenControls::Auto;

    // Whether the on-screen controls are drawn: forced so, or while the player plays by touch.
    static bool ControlsDrawn() {
        return onScreenControls == OnScreenControls::Shown ||
               (onScreenControls == OnScreenControls::Auto && lastUsed == Device::TouchScreen);
    }
};

}  // namespace touch
