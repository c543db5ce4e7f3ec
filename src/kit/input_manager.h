// The kit's input: the player's button actions as one enumeration, with per-frame went-down / held /
// went-up queries, and the move and look axes, all read from the world's input (engine/input.h). The
// binding table says what presses each action: a desktop key, an on-screen button by name and a game
// controller button. Single instance: the last to wake wins.
#pragma once

#include <array>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/delegate.h"
#include "engine/ref.h"
#include "touch/player_device.h"

namespace kit {

enum class Action {
    Interact = 0,
    Examine,
    PutBack,
    Toss,
    Inventory,
    Pause,
    Crouch,
    Jump,
    Run,
    Flashlight = 9,
    MORV_DROP = 10,
    MORV_TELEPORT = 11,
    MORV_HIDE = 12,
    MORV_EXPOSE = 13,
    MORV_MIRROR = 14,
    MORV_OBJECTIVES = 15,
    Look,
    Move
};

// The actions that are buttons: Interact .. MORV_OBJECTIVES.
inline constexpr int kButtonActionCount = static_cast<int>(Action::Look);

// A game controller's buttons that the binding table can name; the window maps its controller onto them.
enum class ControllerButton {
    None,
    A,
    B,
    X,
    Y,
    Back,
    Start,
    LeftStick,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadRight
};
inline constexpr int kControllerButtonCount = static_cast<int>(ControllerButton::DpadRight) + 1;
// Its name for people: "A", "LB", "d-pad up"; "" for None.
const char* ControllerButtonName(ControllerButton button);

// One row of the binding table: what presses an action, and what the action does, for people.
struct Binding {
    Action action = Action::Interact;
    int key = -1;             // a desktop key (touch/keys.h); -1 for none
    std::string touchButton;  // the name of an on-screen button; empty for none
    ControllerButton controller = ControllerButton::None;
    std::string does;
};

// A touch button bound to an action in the scene file.
struct ActionBinding {
    Action action = Action::Interact;
    std::string touchButton;
};

class InputManager : public engine::Component {
public:
    // Scene settings.
    glm::vec2 lookSensitivity{2, 2};
    static constexpr float kDefaultMouseDegreesPerPixel = 0.1f;
    static constexpr float kDefaultStickDegreesPerSecond = 60.0f;
    // Look turn per pixel of mouse motion, and of a fully tilted look stick per second, before sensitivity.
    float mouseDegreesPerPixel = kDefaultMouseDegreesPerPixel;
    float stickDegreesPerSecond = kDefaultStickDegreesPerSecond;
    std::vector<ActionBinding> touchBindings;  // replacing the table's button names

    // Called in every input manager's Wake, after the kit's rows of the binding table and before the
    // scene's touchBindings, so that a scene can rebind the game's actions too: the game enters its rows
    // here. Registration, not a run value: the module's statics reset leaves it alone.
    static engine::Delegate<InputManager&> onWake;

    static InputManager* Instance();

    // True in exactly one frame per press / release of the action's touch button or key (a controller
    // button presses the key of its row). An action held by one source and pressed on the other does not
    // go down again; it goes up when the last lets go.
    bool GetButtonDown(Action action) const;
    bool GetButtonUp(Action action) const;
    bool GetButton(Action action) const;

    // x strafes right, y walks forward; length at most 1 (move stick, WASD and arrows). Zero while the
    // touch controls are hidden.
    glm::vec2 move() const;
    // The frame's look turn in degrees (x right, y up), before look sensitivity.
    glm::vec2 look() const;

    // Enters a row of the binding table under its action, replacing the row there; an action that is not
    // a button is refused with one error line.
    void Bind(Binding row);
    // Binds the touch button named `touchButtonName` to a button action (replacing its former name), as
    // Bind refuses.
    void BindTouchButton(Action action, std::string touchButtonName);
    const std::string& touchButtonOf(Action action) const;
    // The binding table, in action order; an action nothing is bound to has an empty row.
    const std::array<Binding, kButtonActionCount>& bindings() const { return bindings_; }
    // The row a controller button is bound to; null for none.
    const Binding* BoundTo(ControllerButton button) const;
    // What the player presses for the action on the device in their hand: its key ("E") or its controller
    // button ("X"); empty on a touch screen, where its on-screen button shows, and when none is bound.
    std::string ControlName(Action action, touch::Device device) const;

    void Wake() override;

private:
    friend void ResetInputManagerStatics();
    struct Source;
    Source Read(Action action) const;
    bool RefusedAsNoButton(Action action, const std::string& what);
    // Hidden touch controls hold the player still, whichever way the input comes.
    bool TouchControlsHidden() const;

    static engine::Ref<InputManager> instance_;
    std::array<Binding, kButtonActionCount> bindings_;
};

void RegisterInputManagerTypes();
void ResetInputManagerStatics();

}  // namespace kit
