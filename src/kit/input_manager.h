// The kit's input: the player's button actions as one enumeration, with per-frame went-down / held /
// went-up queries, and the move and look axes. Touch buttons (by the names bound to actions) and desktop
// keys both feed each action. Single instance: the last to wake wins.
#pragma once

#include <array>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/delegate.h"
#include "engine/ref.h"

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
    Look,
    Move
};

// The actions that are buttons: Interact .. MORV_MIRROR.
inline constexpr int kButtonActionCount = static_cast<int>(Action::Look);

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
    std::vector<ActionBinding> touchBindings;  // added to (or replacing) the default button names

    // Called in every input manager's Wake, after the kit's default button names and before the scene's
    // touchBindings, so that a scene can rebind the game's actions too: the game enters its actions here.
    // Registration, not a run value: the module's statics reset leaves it alone.
    static engine::Delegate<InputManager&> onWake;

    static InputManager* Instance();

    // True in exactly one frame per press / release of the action's touch button or key. An action held
    // by one source and pressed on the other does not go down again; it goes up when the last lets go.
    bool GetButtonDown(Action action) const;
    bool GetButtonUp(Action action) const;
    bool GetButton(Action action) const;

    // x strafes right, y walks forward; length at most 1 (move stick, WASD and arrows). Zero while the
    // touch controls are hidden.
    glm::vec2 move() const;
    // The frame's look turn in degrees (x right, y up), before look sensitivity.
    glm::vec2 look() const;

    // Binds the touch button named `touchButtonName` to a button action (replacing its former name); an
    // action that is not a button is refused with one error line.
    void BindTouchButton(Action action, std::string touchButtonName);
    const std::string& touchButtonOf(Action action) const;

    void Wake() override;

private:
    friend void ResetInputManagerStatics();
    struct Source;
    Source Read(Action action) const;

    static engine::Ref<InputManager> instance_;
    std::array<std::string, kButtonActionCount> touchButtons_;
};

void RegisterInputManagerTypes();
void ResetInputManagerStatics();

}  // namespace kit
