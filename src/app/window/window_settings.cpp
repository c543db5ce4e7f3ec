#include "app/window/window_settings.h"

#include <SDL.h>

#include "app/settings/settings_screen.h"
#include "app/settings/subtitles.h"
#include "app/window/input_bridge.h"
#include "app/window/menu_keys.h"
#include "app/window/ui_view.h"
#include "engine/world.h"

namespace app {

namespace {

constexpr double kPressEvery = 0.25;  // seconds between the keys --press taps

SettingsFile SettingsFileFor(const Options& options) {
    if (!options.settings.empty()) {
        return SettingsFile(options.settings);
    }
    const bool automated = options.botGiven || !options.screenshot.empty();
    return automated ? SettingsFile() : SettingsFile(SettingsFile::DefaultFile());
}

MenuCommand CommandOf(MenuKey key) {
    switch (key) {
        case MenuKey::Up:
            return MenuCommand::Up;
        case MenuKey::Down:
            return MenuCommand::Down;
        case MenuKey::Left:
            return MenuCommand::Left;
        case MenuKey::Right:
            return MenuCommand::Right;
        default:
            return MenuCommand::Activate;
    }
}

bool IsPress(const SDL_Event& event) {
    return event.type == SDL_KEYDOWN || event.type == SDL_CONTROLLERBUTTONDOWN;
}

}  // namespace

WindowSettings::WindowSettings(const Options& options, engine::World& world, SDL_Window* window)
    : world_(world), presses_(options.presses) {
    engine::Scene& screens = world.persistentScene();
    screen_ = &SettingsScreen::Create(screens, SettingsFileFor(options), OfferedSizes(window));
    subtitles_ = &Subtitles::Create(screens);
}

// The screen holds every key while it is open, and the next key while it waits for one. Out of play (a
// menu, a pause), the arrows, Enter and the d-pad work the menus, and Esc and B go on to the game's Pause
// action, out of a pause.
bool WindowSettings::TakeEvent(const SDL_Event& event, UiView& ui) {
    SettingsScreen* screen = screen_.get();
    const bool screenOpen = screen && screen->open();
    if (screenOpen && screen->awaitingKey() && event.type == SDL_KEYDOWN) {
        if (event.key.keysym.sym == SDLK_ESCAPE) {
            screen->Back();
        } else if (!event.key.repeat) {
            screen->TakeKey(InputBridge::KeyCode(event.key.keysym.sym));
        }
        return true;
    }
    if (!screenOpen && InputBridge::PlayerInPlay()) {
        return false;  // the keys are the game's
    }
    const MenuKey key = MenuKeyOf(event);
    if (key == MenuKey::None) {
        return screenOpen && IsPress(event);  // releases go on, so that no key stays held
    }
    if (key != MenuKey::Back) {
        ui.navigation().Queue(CommandOf(key));
        return true;
    }
    if (screenOpen) {
        screen->Back();
        return true;
    }
    if (event.type == SDL_CONTROLLERBUTTONDOWN) {
        InputBridge::PressPause(world_);
        return true;
    }
    return false;
}

// Each key down and up again, as a player taps it.
void WindowSettings::PressScriptedKeys() {
    while (nextPress_ < presses_.size() &&
           world_.time().realTime >= kPressEvery * static_cast<double>(nextPress_ + 1)) {
        SDL_Event event{};
        event.key.keysym.sym = InputBridge::SdlKey(presses_[nextPress_++]);
        for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            event.type = type;
            SDL_PushEvent(&event);
        }
    }
}

void WindowSettings::BeforeStep(SDL_Window* window, InputBridge& input, UiView& ui, std::ostream& errors) {
    SettingsScreen* screen = screen_.get();
    if (!screen) {
        return;
    }
    screen->Follow();
    if (screen->revision() == appliedRevision_) {
        return;
    }
    appliedRevision_ = screen->revision();
    const Settings& settings = screen->settings();
    if (const DisplayMode display{settings.fullscreen, settings.resolution, settings.vsync};
        display != appliedDisplay_) {
        ApplyDisplayMode(window, display, errors);
        appliedDisplay_ = display;
    }
    input.SetInvertLook(settings.invertLook);
    ui.SetTextScale(settings.textSize);
    if (subtitles_) {
        subtitles_->SwitchOn(settings.subtitles);
    }
}

float WindowSettings::brightness() const {
    return screen_ ? screen_->settings().brightness : 1;
}

}  // namespace app
