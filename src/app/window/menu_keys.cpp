/*
 * Turns an SDL key or controller button press into a single menu command, keeping no state;
 * releases and other events give None.
 */
#include "app/window/menu_keys.h"

#include <SDL.h>

namespace app {

namespace {

// Arrows accept key repeat, so holding one keeps moving. Choose and Back take only the first
// press, or a held Return could also confirm whatever opens next.
MenuKey OfKey(const SDL_KeyboardEvent& key) {
    switch (key.keysym.sym) {
        case SDLK_UP:
            return MenuKey::Up;
        case SDLK_DOWN:
            return MenuKey::Down;
        case SDLK_LEFT:
            return MenuKey::Left;
        case SDLK_RIGHT:
            return MenuKey::Right;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return key.repeat ? MenuKey::None : MenuKey::Choose;
        case SDLK_ESCAPE:
            return key.repeat ? MenuKey::None : MenuKey::Back;
        default:
            return MenuKey::None;
    }
}

// No repeat check is needed, as SDL sends one down event per button press.
MenuKey OfControllerButton(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return MenuKey::Up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return MenuKey::Down;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return MenuKey::Left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return MenuKey::Right;
        case SDL_CONTROLLER_BUTTON_A:
            return MenuKey::Choose;
        case SDL_CONTROLLER_BUTTON_B:
            return MenuKey::Back;
        default:
            return MenuKey::None;
    }
}

}  // namespace

// SDL_Event is a union, so the type is tested before the matching member is read.
MenuKey MenuKeyOf(const SDL_Event& event) {
    if (event.type == SDL_KEYDOWN) {
        return OfKey(event.key);
    }
    if (event.type == SDL_CONTROLLERBUTTONDOWN) {
        return OfControllerButton(event.cbutton.button);
    }
    return MenuKey::None;
}

}  // namespace app
