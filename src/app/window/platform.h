// The desktop platform the window runs on: an SDL2 window with an OpenGL 3.3 core context and Dear ImGui
// on top, opened together and closed together.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace app {

class Platform {
public:
    // Opens the window, or sets `unavailable` to why it cannot (no display, no GL 3.3 context) and returns
    // nothing. A missing font is a line on `errors`; the window opens with ImGui's own.
    static std::unique_ptr<Platform> Open(std::ostream& errors, std::string& unavailable);
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    SDL_Window* window() const { return window_; }
    // The drawable size in pixels (0 × 0 while minimised).
    int width() const;
    int height() const;
    bool minimised() const;

    // Gives an event to ImGui; true when ImGui wants the mouse or keyboard for it.
    bool TakeEvent(const SDL_Event& event) const;
    void BeginFrame() const;
    void EndFrame() const;  // draws the UI and shows the frame

private:
    Platform(SDL_Window* window, void* context) : window_(window), context_(context) {}

    SDL_Window* window_;
    void* context_;
};

}  // namespace app
