// The settings in the window: the settings screen and the captions in the world's persistent scene, the
// menus worked with keys and a controller, the keys --press taps, and what the window does with the
// settings (the display mode, the look's direction, the text size, the captions, the brightness).
#pragma once

#include <cstdint>
#include <iosfwd>
#include <vector>

#include "app/options.h"
#include "app/window/display_mode.h"
#include "engine/ref.h"

struct SDL_Window;
union SDL_Event;

namespace engine {
class World;
}

namespace app {

class InputBridge;
class SettingsScreen;
class Subtitles;
class UiView;

class WindowSettings {
public:
    // The player's own settings file only in a window the player plays: a run the bot plays or that takes
    // a screenshot keeps them in memory, so that it tells the same story and draws the same picture
    // everywhere (--settings names a file for any run).
    WindowSettings(const Options& options, engine::World& world, SDL_Window* window);

    // Takes an event for the settings screen or the menus; false when it is the game's.
    bool TakeEvent(const SDL_Event& event, UiView& ui);
    // Queues the keys --press taps that are due.
    void PressScriptedKeys();
    // Before each step: the screen follows the scene, and the window takes the settings that changed.
    void BeforeStep(SDL_Window* window, InputBridge& input, UiView& ui, std::ostream& errors);
    // The picture's gamma.
    float brightness() const;

private:
    engine::World& world_;
    const std::vector<int>& presses_;
    size_t nextPress_ = 0;
    engine::Ref<SettingsScreen> screen_;
    engine::Ref<Subtitles> subtitles_;
    uint64_t appliedRevision_ = ~uint64_t{0};
    DisplayMode appliedDisplay_;  // the window as Platform opens it
};

}  // namespace app
