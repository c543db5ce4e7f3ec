/*
 * Moves an SDL window between full screen and a centred window, sets whether buffer swaps wait for
 * the display, and builds the list of sizes to offer. ApplyDisplayMode changes the window first
 * and the swap interval last, and a refusal at one step is written to the error stream without
 * stopping the steps after it. No state is kept between calls: the display index, its modes and
 * the current interval are asked of SDL each time.
 */
#include "app/window/display_mode.h"

#include <algorithm>
#include <ostream>

#include <SDL.h>

namespace app {

namespace {

// Window sizes a desktop game offers besides the display's own modes.
constexpr glm::ivec2 kUsualSizes[] = {{1024, 576},  {1280, 720},  {1366, 768}, {1600, 900},
                                      {1920, 1080}, {2560, 1440}, {3840, 2160}};

// Call it straight after the SDL call that failed, since SDL_GetError gives the latest error and
// another call may replace it.
void Refused(std::ostream& errors, const char* what) {
    errors << "hideout: " << what << " (" << SDL_GetError() << ")\n";
}

// Full screen in the display's mode of the size; without one, full screen on the desktop as it is.
void GoFullscreen(SDL_Window* window, glm::ivec2 size, std::ostream& errors) {
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window));
    // Zero for the format and the refresh rate leaves both to SDL. `closest` holds nothing until
    // SDL_GetClosestDisplayMode succeeds, so the tests on it must follow that call in the &&
    // chain.
    SDL_DisplayMode wanted{0, size.x, size.y, 0, nullptr}, closest;
    // SDL may answer with a larger mode than the one asked for, hence the exact comparison of
    // width and height.
    const bool hasMode = SDL_GetClosestDisplayMode(display, &wanted, &closest) && closest.w == size.x &&
                         closest.h == size.y && SDL_SetWindowDisplayMode(window, &closest) == 0;
    if (SDL_SetWindowFullscreen(window, hasMode ? SDL_WINDOW_FULLSCREEN : SDL_WINDOW_FULLSCREEN_DESKTOP) !=
        0) {
        Refused(errors, "full screen refused");
    }
}

}  // namespace

void ApplyDisplayMode(SDL_Window* window, const DisplayMode& mode, std::ostream& errors) {
    if (mode.fullscreen) {
        GoFullscreen(window, mode.size, errors);
    } else {
        // Full screen is left before sizing and centring, because those apply to the ordinary
        // window.
        if (SDL_SetWindowFullscreen(window, 0) != 0) {
            Refused(errors, "leaving full screen refused");
        }
        SDL_SetWindowSize(window, mode.size.x, mode.size.y);
        const int display = std::max(0, SDL_GetWindowDisplayIndex(window));
        SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                              SDL_WINDOWPOS_CENTERED_DISPLAY(display));
    }
    const int interval = mode.vsync ? 1 : 0;
    // The interval belongs to the current OpenGL context, so one must be current here.
    if (SDL_GL_GetSwapInterval() != interval && SDL_GL_SetSwapInterval(interval) != 0) {
        Refused(errors, mode.vsync ? "vertical sync refused" : "frames out of step with the display refused");
    }
}

std::vector<glm::ivec2> OfferedSizes(SDL_Window* window) {
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window));
    std::vector<glm::ivec2> sizes;
    SDL_DisplayMode desktop;
    const bool known = SDL_GetDesktopDisplayMode(display, &desktop) == 0;
    for (const glm::ivec2 size : kUsualSizes) {
        // When the desktop's size can't be read, the usual sizes are all kept.
        if (!known || (size.x <= desktop.w && size.y <= desktop.h)) {
            sizes.push_back(size);
        }
    }
    for (int i = 0; i < SDL_GetNumDisplayModes(display); ++i) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(display, i, &mode) == 0) {
            sizes.push_back({mode.w, mode.h});
        }
    }
    // Orders by area, then by width. Equal area and width mean equal height, so duplicates, such
    // as one size at two refresh rates, end up side by side, as std::unique needs.
    const auto smaller = [](glm::ivec2 a, glm::ivec2 b) {
        return a.x * a.y < b.x * b.y || (a.x * a.y == b.x * b.y && a.x < b.x);
    };
    std::sort(sizes.begin(), sizes.end(), smaller);
    sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
    return sizes;
}

}  // namespace app
