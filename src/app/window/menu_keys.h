// The keys and controller buttons that work the menus: the arrows and the d-pad move, Enter and A choose,
// Esc and B go back. A held arrow repeats, so that it runs down a list or along a slider.
#pragma once

union SDL_Event;

namespace app {

enum class MenuKey { None, Up, Down, Left, Right, Choose, Back };

MenuKey MenuKeyOf(const SDL_Event& event);

}  // namespace app
