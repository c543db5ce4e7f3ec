// How the window shows: in a window of a size or full screen, with the frames in step with the display's
// refresh or not, and the sizes a player may choose from.
#pragma once

#include <iosfwd>
#include <vector>

#include <glm/glm.hpp>

struct SDL_Window;

namespace app {

struct DisplayMode {
    bool fullscreen = false;
    glm::ivec2 size{1280, 720};  // the window's; in full screen, the display mode's if it has one that size
    bool vsync = true;

    bool operator==(const DisplayMode&) const = default;
};

// Puts the window in the mode: full screen in the display's mode of that size (else the desktop's own), or
// a window of that size centred on its display. What the display refuses is one line on `errors`, and the
// window keeps what it had.
void ApplyDisplayMode(SDL_Window* window, const DisplayMode& mode, std::ostream& errors);

// The display's own sizes and the usual window sizes that fit on it, smallest first.
std::vector<glm::ivec2> OfferedSizes(SDL_Window* window);

}  // namespace app
