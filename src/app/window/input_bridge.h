// The player's keyboard, mouse, game controller and touch screen, turned into the world's input: keys by
// their engine codes, mouse motion as look deltas and the pointer, controller sticks as the move and look
// sticks and its buttons as the keys of their rows in the kit's binding table. Each event also says which
// device the player has in hand (touch/player_device.h).
#pragma once

#include <array>
#include <optional>

#include <glm/glm.hpp>

#include "kit/input_manager.h"
#include "touch/player_device.h"

union SDL_Event;
struct _SDL_GameController;

namespace engine {
class World;
}

namespace app {

class InputBridge {
public:
    // Made once the window's platform is open.
    InputBridge();
    ~InputBridge();
    InputBridge(const InputBridge&) = delete;
    InputBridge& operator=(const InputBridge&) = delete;

    // Whether the mouse looks around (the kit hides the cursor while playing) or points at the screen
    // (the cursor is shown, or Tab freed it to press the on-screen controls).
    bool pointerFree() const;
    // Follows the kit's cursor state: relative mouse motion while looking around.
    void SyncCursor();

    // Takes one event; `uiTookIt` when ImGui used it for a widget.
    void Take(engine::World& world, const SDL_Event& event, bool uiTookIt);

    // The engine's code of an SDL key (a letter is its lower-case character; touch/keys.h for the rest);
    // -1 for a key the game does not read.
    static int KeyCode(int sdlKey);
    // The device the player used for the event; none for events of no device (the window's own).
    static std::optional<touch::Device> DeviceOf(const SDL_Event& event);

private:
    void TakeController(engine::World& world, const SDL_Event& event);
    void TakeControllerButton(engine::World& world, kit::ControllerButton button, bool down);

    _SDL_GameController* controller_ = nullptr;
    bool tabFreed_ = false;
    bool cursorWasLocked_ = false;
    glm::vec2 moveStick_{0}, lookStick_{0};
    // The key each controller button holds down; -1 for none.
    std::array<int, kit::kControllerButtonCount> controllerKeys_;
};

}  // namespace app
