/*
 * Translates SDL events into the world's input and keeps track of who owns the mouse. Take notes
 * the device in use, then handles keys, mouse and focus itself and passes everything else to
 * TakeController. The mouse turns the view only while pointerFree is false, which depends on the
 * engine's cursor flags and on tabFreed_, changed by Tab, by losing focus and by SyncCursor.
 * SyncCursor spots a newly locked cursor by comparing with its previous call, so it has to be
 * called regularly.
 */
#include "app/window/input_bridge.h"

#include <cmath>

#include <SDL.h>

#include "engine/media/screen.h"
#include "engine/world.h"
#include "kit/input_manager.h"
#include "touch/keys.h"
#include "touch/player_device.h"
#include "touch/touch_input.h"

namespace app {

namespace {

// A share of full deflection: raw readings up to 4915 of 32767 count as a centred stick.
constexpr float kStickDeadZone = 0.15f;

// The raw range is lopsided: -32768 / 32767 falls just below -1, hence the clamp. Values past the
// dead zone are not rescaled, so the result jumps from 0 to about 0.15 at its edge.
float Axis(Sint16 raw) {
    const float value = static_cast<float>(raw) / 32767.0f;
    return std::fabs(value) < kStickDeadZone ? 0.0f : std::fmax(-1.0f, value);
}

kit::ControllerButton ControllerButtonOf(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return kit::ControllerButton::A;
        case SDL_CONTROLLER_BUTTON_B:
            return kit::ControllerButton::B;
        case SDL_CONTROLLER_BUTTON_X:
            return kit::ControllerButton::X;
        case SDL_CONTROLLER_BUTTON_Y:
            return kit::ControllerButton::Y;
        case SDL_CONTROLLER_BUTTON_START:
            return kit::ControllerButton::Start;
        case SDL_CONTROLLER_BUTTON_BACK:
            return kit::ControllerButton::Back;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return kit::ControllerButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return kit::ControllerButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return kit::ControllerButton::LeftStick;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return kit::ControllerButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return kit::ControllerButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return kit::ControllerButton::DpadRight;
        default:
            return kit::ControllerButton::None;
    }
}

}  // namespace

InputBridge::InputBridge() {
    // Zero would pass for a held key, and TakeControllerButton presses only when the slot is
    // negative.
    controllerKeys_.fill(-1);
    // A machine with a touch screen starts out played by touch, until the player takes up another device.
    if (SDL_GetNumTouchDevices() > 0) {
        touch::PlayerDevice::lastUsed = touch::Device::TouchScreen;
    }
}

InputBridge::~InputBridge() {
    // Null when no controller was opened, or when TakeController already closed it on removal.
    if (controller_) {
        SDL_GameControllerClose(controller_);
    }
}

// Letters need no table because SDL's key codes for them are their lower-case characters, whether
// or not Shift is down. Both Shift keys give the same code.
int InputBridge::KeyCode(int sdlKey) {
    if (sdlKey >= 'a' && sdlKey <= 'z') {
        return sdlKey;
    }
    switch (sdlKey) {
        case SDLK_BACKSPACE:
            return touch::keys::Backspace;
        case SDLK_TAB:
            return touch::keys::Tab;
        case SDLK_RETURN:
            return touch::keys::Return;
        case SDLK_ESCAPE:
            return touch::keys::Escape;
        case SDLK_SPACE:
            return touch::keys::Space;
        case SDLK_UP:
            return touch::keys::UpArrow;
        case SDLK_DOWN:
            return touch::keys::DownArrow;
        case SDLK_RIGHT:
            return touch::keys::RightArrow;
        case SDLK_LEFT:
            return touch::keys::LeftArrow;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return touch::keys::Shift;
        default:
            return -1;
    }
}

// Any one of the three is enough to free the pointer; the view turns only with the cursor hidden,
// locked and not freed by Tab.
bool InputBridge::pointerFree() const {
    return engine::Cursor::visible || !engine::Cursor::locked || tabFreed_;
}

void InputBridge::SyncCursor() {
    // A cursor taken anew for looking around (a level started) ends what Tab freed before.
    if (engine::Cursor::locked && !cursorWasLocked_) {
        tabFreed_ = false;
    }
    cursorWasLocked_ = engine::Cursor::locked;
    const SDL_bool looking = pointerFree() ? SDL_FALSE : SDL_TRUE;
    // SDL is told only of a change, so calling this repeatedly costs no needless mode switches.
    if (SDL_GetRelativeMouseMode() != looking) {
        SDL_SetRelativeMouseMode(looking);
    }
}

// The device an event comes from, if it says: a touch on the screen also comes as a mouse event, marked.
std::optional<touch::Device> InputBridge::DeviceOf(const SDL_Event& event) {
    switch (event.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
            return touch::Device::TouchScreen;
        case SDL_KEYDOWN:
            return touch::Device::KeysAndMouse;
        case SDL_MOUSEBUTTONDOWN:
            return event.button.which == SDL_TOUCH_MOUSEID ? touch::Device::TouchScreen
                                                           : touch::Device::KeysAndMouse;
        case SDL_MOUSEMOTION:
            return event.motion.which == SDL_TOUCH_MOUSEID ? touch::Device::TouchScreen
                                                           : touch::Device::KeysAndMouse;
        case SDL_CONTROLLERBUTTONDOWN:
            return touch::Device::Controller;
        case SDL_CONTROLLERAXISMOTION:
            // A resting stick that jitters must not take over from the device in hand: a raw 3000
            // is about 0.09, inside the dead zone, and names no device.
            return Axis(event.caxis.value) != 0 ? std::optional(touch::Device::Controller) : std::nullopt;
        default:
            return std::nullopt;
    }
}

// The device is noted even when a widget took the event. `uiTookIt` holds back key presses only;
// mouse and controller input goes through regardless.
void InputBridge::Take(engine::World& world, const SDL_Event& event, bool uiTookIt) {
    if (const std::optional<touch::Device> device = DeviceOf(event)) {
        touch::PlayerDevice::lastUsed = *device;
    }
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Repeats are skipped, or holding Tab would flip the flag back and forth. Tab then
            // goes on to the world as an ordinary key as well.
            if (event.key.keysym.sym == SDLK_TAB && event.type == SDL_KEYDOWN && !event.key.repeat) {
                tabFreed_ = !tabFreed_;
            }
            // A widget typing keeps its keys, but Esc always reaches the kit's Pause and a release always
            // arrives, so that no key stays held.
            if (const int code = KeyCode(event.key.keysym.sym);
                code >= 0 && !event.key.repeat &&
                (!uiTookIt || code == touch::keys::Escape || event.type == SDL_KEYUP)) {
                touch::SetKey(world, code, event.type == SDL_KEYDOWN);
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT) {
                world.input().SetPointer(
                    {static_cast<float>(event.button.x), static_cast<float>(event.button.y)},
                    event.type == SDL_MOUSEBUTTONDOWN);
            }
            break;
        case SDL_MOUSEMOTION:
            // Motion says nothing new about the button, so the held state is passed back unchanged
            // and a drag goes on.
            world.input().SetPointer({static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)},
                                     world.input().pointer().held);
            // SDL's y grows downwards, so it is negated for the look: moving the mouse up by 4
            // gives yrel -4 and a look of +4.
            if (!pointerFree()) {
                touch::AddLook(
                    world, {static_cast<float>(event.motion.xrel), static_cast<float>(-event.motion.yrel)});
            }
            break;
        case SDL_WINDOWEVENT:
            // Regaining focus does not take the mouse back; that needs Tab or a newly locked
            // cursor.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                tabFreed_ = true;  // alt-tabbing away gives the mouse back
            }
            break;
        default:
            TakeController(world, event);
            break;
    }
}

// A controller button presses the key of its row in the binding table; its release lets go of the key it
// pressed, whatever the table says by then.
void InputBridge::TakeControllerButton(engine::World& world, kit::ControllerButton button, bool down) {
    // A reference, so that the assignments below update the button's slot.
    int& pressed = controllerKeys_[static_cast<size_t>(button)];
    if (!down) {
        touch::SetKey(world, pressed, false);
        pressed = -1;
        return;
    }
    // Without an input manager or a row for the button, the press does nothing and the slot stays
    // -1.
    const kit::InputManager* input = kit::InputManager::Instance();
    const kit::Binding* row = input ? input->BoundTo(button) : nullptr;
    // A second press without a release between is ignored, since overwriting the slot would lose
    // the key still to be let go. If the button pressed E and is then rebound to F, its release
    // still lets go of E.
    if (row && pressed < 0) {
        pressed = row->key;
        touch::SetKey(world, pressed, true);
    }
}

void InputBridge::TakeController(engine::World& world, const SDL_Event& event) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // The first controller is the one used; others are passed over while it is open.
            if (!controller_) {
                controller_ = SDL_GameControllerOpen(event.cdevice.which);
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            // SDL gives a device index when a controller is added but an instance id when one is
            // removed, so the open controller's instance id is looked up for the comparison.
            if (controller_ &&
                SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_)) == event.cdevice.which) {
                SDL_GameControllerClose(controller_);
                controller_ = nullptr;
                // An unplugged controller sends no more axis events, so a stick held at that
                // moment would otherwise keep pushing.
                touch::SetStick(world, touch::Stick::Move, {0, 0});
                touch::SetStick(world, touch::Stick::Look, {0, 0});
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            TakeControllerButton(world, ControllerButtonOf(event.cbutton.button),
                                 event.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        // Each event carries one axis, so the members keep the other half of each stick. SDL's y
        // is positive downwards and is negated: a raw -16384 on the left stick's y becomes about
        // +0.5, with x left as it was.
        case SDL_CONTROLLERAXISMOTION: {
            const float value = Axis(event.caxis.value);
            switch (event.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX:
                    moveStick_.x = value;
                    break;
                case SDL_CONTROLLER_AXIS_LEFTY:
                    moveStick_.y = -value;
                    break;
                case SDL_CONTROLLER_AXIS_RIGHTX:
                    lookStick_.x = value;
                    break;
                case SDL_CONTROLLER_AXIS_RIGHTY:
                    lookStick_.y = -value;
                    break;
                default:
                    // Other axes, such as the triggers, leave both sticks untouched.
                    return;
            }
            touch::SetStick(world, touch::Stick::Move, moveStick_);
            touch::SetStick(world, touch::Stick::Look, lookStick_);
            break;
        }
        default:
            break;
    }
}

}  // namespace app
