/*
 * Answers what the player is pressing by looking each action up in a binding table and merging its
 * desktop key with its on-screen button. Wake fills the table in layers, each replacing what came
 * before: the kit's rows, then what onWake listeners bind, then the scene's touch button names.
 * Button queries go through Read, which keeps no state of its own and works from the world's input
 * for the current frame. The move and look axes bypass the table and read sticks, fixed keys and
 * mouse motion directly.
 */
#include "kit/input_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/clock.h"
#include "engine/faults.h"
#include "engine/instance_slot.h"
#include "engine/log.h"
#include "engine/registration.h"
#include "engine/world.h"
#include "touch/keys.h"
#include "touch/touch_controls.h"
#include "touch/touch_input.h"

namespace kit {

engine::Delegate<InputManager&> InputManager::onWake;
engine::Ref<InputManager> InputManager::instance_;

namespace {

using touch::keys::Letter;

// The kit's rows of the binding table; the game enters its own through onWake.
const Binding kKitBindings[] = {
    {Action::Interact, Letter('e'), "Interact", ControllerButton::X, "interact"},
    {Action::Examine, Letter('q'), "Examine", ControllerButton::None, "examine the held object"},
    {Action::PutBack, Letter('r'), "PutBack", ControllerButton::None, "put the held object back"},
    {Action::Toss, Letter('g'), "Toss", ControllerButton::None, "toss the held object"},
    {Action::Inventory, Letter('i'), "Inventory", ControllerButton::None, "store or take out an item"},
    {Action::Pause, touch::keys::Escape, "Pause", ControllerButton::Start, "pause, and resume"},
    {Action::Crouch, Letter('c'), "Crouch", ControllerButton::B, "crouch"},
    {Action::Jump, touch::keys::Space, "Jump", ControllerButton::A, "jump"},
    {Action::Run, touch::keys::Shift, "Run", ControllerButton::LeftStick, "run"},
    {Action::Flashlight, Letter('l'), "Flashlight", ControllerButton::DpadDown, "flashlight"},
};

// Guards the indexing of the table, which has no rows for Look and Move. The lower bound also
// catches a negative value cast to Action.
bool IsButton(Action action) {
    const int index = static_cast<int>(action);
    return index >= 0 && index < kButtonActionCount;
}

// Opposite keys held together cancel to 0; one alone gives -1 or 1.
float KeyAxis(const engine::Input& input, int negative, int positive) {
    return static_cast<float>(input.GetKey(positive)) - static_cast<float>(input.GetKey(negative));
}

}  // namespace

const char* ControllerButtonName(ControllerButton button) {
    switch (button) {
        case ControllerButton::None:
            return "";
        case ControllerButton::A:
            return "A";
        case ControllerButton::B:
            return "B";
        case ControllerButton::X:
            return "X";
        case ControllerButton::Y:
            return "Y";
        case ControllerButton::Back:
            return "Back";
        case ControllerButton::Start:
            return "Start";
        case ControllerButton::LeftStick:
            return "left stick click";
        case ControllerButton::LeftShoulder:
            return "LB";
        case ControllerButton::RightShoulder:
            return "RB";
        case ControllerButton::DpadUp:
            return "d-pad up";
        case ControllerButton::DpadDown:
            return "d-pad down";
        case ControllerButton::DpadRight:
            return "d-pad right";
    }
    // Reached only by a value outside the enumeration, which is given the same empty name as None.
    return "";
}

// One action's state in the current frame, from one source or from both merged.
struct InputManager::Source {
    bool down = false;
    bool held = false;
    bool up = false;

    // True when the source was already holding before this frame: it is held now, yet the press
    // did not begin now.
    bool heldBefore() const { return held && !down; }
};

InputManager* InputManager::Instance() {
    return instance_.get();
}

void InputManager::Wake() {
    engine::ClaimInstance(instance_, *this);
    // Emptied first, so waking again does not keep rows from an earlier fill.
    bindings_ = {};
    for (const Binding& row : kKitBindings) {
        Bind(row);
    }
    // Written as negated comparisons so that NaN is refused too, since it fails every comparison.
    // One bad value resets both speeds.
    if (!(mouseDegreesPerPixel >= 0) || !(stickDegreesPerSecond >= 0)) {
        engine::ReportFault(*this, "look speeds below 0 are refused; the defaults apply");
        mouseDegreesPerPixel = kDefaultMouseDegreesPerPixel;
        stickDegreesPerSecond = kDefaultStickDegreesPerSecond;
    }
    onWake(*this);
    // Last, so the scene's choice wins. Only the button name is replaced; the key, controller
    // button and description of the row stay.
    for (const ActionBinding& binding : touchBindings) {
        BindTouchButton(binding.action, binding.touchButton);
    }
}

// Returns true when the action is refused, after reporting it, so callers store only on false.
// `what` names the thing left unbound in the error line.
bool InputManager::RefusedAsNoButton(Action action, const std::string& what) {
    if (IsButton(action)) {
        return false;
    }
    engine::ReportFault(*this, "action " + std::to_string(static_cast<int>(action)) + " is not a button; " +
                                   what + " is not bound");
    return true;
}

void InputManager::Bind(Binding row) {
    if (!RefusedAsNoButton(row.action, "its row")) {
        bindings_[static_cast<size_t>(row.action)] = std::move(row);
    }
}

void InputManager::BindTouchButton(Action action, std::string touchButtonName) {
    if (!RefusedAsNoButton(action, "the touch button \"" + touchButtonName + "\"")) {
        bindings_[static_cast<size_t>(action)].touchButton = std::move(touchButtonName);
    }
}

const std::string& InputManager::touchButtonOf(Action action) const {
    // The function returns a reference, so the empty answer needs a string that outlives the call.
    static const std::string kNone;
    return IsButton(action) ? bindings_[static_cast<size_t>(action)].touchButton : kNone;
}

const Binding* InputManager::BoundTo(ControllerButton button) const {
    // Rows without a controller button hold None as well, so a search for None would return the
    // first of those, such as Examine's.
    if (button == ControllerButton::None) {
        return nullptr;
    }
    // If two rows name the same controller button, the one earlier in action order is found.
    const auto row = std::find_if(bindings_.begin(), bindings_.end(),
                                  [button](const Binding& binding) { return binding.controller == button; });
    return row != bindings_.end() ? &*row : nullptr;
}

std::string InputManager::ControlName(Action action, touch::Device device) const {
    if (!IsButton(action)) {
        return {};
    }
    const Binding& row = bindings_[static_cast<size_t>(action)];
    switch (device) {
        case touch::Device::KeysAndMouse:
            return touch::keys::Name(row.key);
        case touch::Device::Controller:
            return ControllerButtonName(row.controller);
        case touch::Device::TouchScreen:
            // Leaves the switch for the empty name below.
            break;
    }
    return {};
}

InputManager::Source InputManager::Read(Action action) const {
    if (!IsButton(action)) {
        return {};
    }
    const engine::Input& input = world().input();
    const Binding& row = bindings_[static_cast<size_t>(action)];
    const Source key{input.GetKeyDown(row.key), input.GetKey(row.key), input.GetKeyUp(row.key)};
    Source touched;
    // An action without an on-screen button leaves this source all false, and the key alone
    // decides.
    if (!row.touchButton.empty()) {
        touched = {input.GetButtonDown(row.touchButton), input.GetButton(row.touchButton),
                   input.GetButtonUp(row.touchButton)};
    }
    // One source going down while the other already held the action is not a new press; letting go of one
    // while the other still holds is not a release.
    Source merged;
    merged.held = key.held || touched.held;
    // If E is already held when the touch button goes down, key.heldBefore() is true and no press
    // is reported. If both go down in the same frame, neither was held before, and they count as
    // one press.
    merged.down = (key.down || touched.down) && !key.heldBefore() && !touched.heldBefore();
    // merged.held must be set before this line: releasing E while the touch button is still held
    // gives no release.
    merged.up = (key.up || touched.up) && !merged.held;
    return merged;
}

bool InputManager::GetButtonDown(Action action) const {
    return Read(action).down;
}

bool InputManager::GetButtonUp(Action action) const {
    return Read(action).up;
}

bool InputManager::GetButton(Action action) const {
    const Source source = Read(action);
    // A press that begins and ends within one frame can be down without being held; it still
    // counts as held for that frame.
    return source.held || source.down;
}

bool InputManager::TouchControlsHidden() const {
    const touch::TouchControls* controls = touch::TouchControls::Instance();
    return controls && !controls->shown();
}

glm::vec2 InputManager::move() const {
    // The keys stand in for the move stick: hidden touch controls hold the player on the desktop too.
    if (TouchControlsHidden()) {
        return glm::vec2(0);
    }
    const engine::Input& input = world().input();
    // The stick, the letter keys and the arrows are added up, so D with the right arrow reaches 2
    // before the limit below.
    glm::vec2 value = input.stick(static_cast<int>(touch::Stick::Move));
    value.x += KeyAxis(input, Letter('a'), Letter('d')) +
               KeyAxis(input, touch::keys::LeftArrow, touch::keys::RightArrow);
    value.y += KeyAxis(input, Letter('s'), Letter('w')) +
               KeyAxis(input, touch::keys::DownArrow, touch::keys::UpArrow);
    // Only vectors longer than 1 are scaled down: W with D gives (1, 1), which becomes about
    // (0.71, 0.71), so diagonals are no faster. A half-tilted stick keeps its 0.5, and a zero
    // vector is never divided.
    const float length = glm::length(value);
    return length > 1 ? value / length : value;
}

glm::vec2 InputManager::look() const {
    const engine::Input& input = world().input();
    const glm::vec2 stick =
        TouchControlsHidden() ? glm::vec2(0) : input.stick(static_cast<int>(touch::Stick::Look));
    // Mouse motion is already the amount for this frame, so it is not multiplied by time: 50
    // pixels at 0.1 give 5 degrees. The stick is a rate: full tilt at 60 degrees per second over a
    // frame of 0.02 seconds gives 1.2 degrees. Hidden touch controls silence the stick only, so
    // the mouse still turns the view.
    return input.lookDelta() * mouseDegreesPerPixel + stick * (stickDegreesPerSecond * time().deltaTime);
}

void RegisterInputManagerTypes() {
    // Lists Look and Move as well as the buttons, so a scene can name them in touchBindings;
    // BindTouchButton then refuses them with an error line.
    engine::RegisterEnum<Action>({{Action::Interact, "Interact"},
                                  {Action::Examine, "Examine"},
                                  {Action::PutBack, "PutBack"},
                                  {Action::Toss, "Toss"},
                                  {Action::Inventory, "Inventory"},
                                  {Action::Pause, "Pause"},
                                  {Action::Crouch, "Crouch"},
                                  {Action::Jump, "Jump"},
                                  {Action::Run, "Run"},
                                  {Action::Flashlight, "Flashlight"},
                                  {Action::MORV_DROP, "MORV_DROP"},
                                  {Action::MORV_TELEPORT, "MORV_TELEPORT"},
                                  {Action::MORV_HIDE, "MORV_HIDE"},
                                  {Action::MORV_EXPOSE, "MORV_EXPOSE"},
                                  {Action::MORV_MIRROR, "MORV_MIRROR"},
                                  {Action::MORV_OBJECTIVES, "MORV_OBJECTIVES"},
                                  {Action::Look, "Look"},
                                  {Action::Move, "Move"}});
    engine::Register<ActionBinding>("kit.ActionBinding")
        .Field("action", &ActionBinding::action)
        .Field("touchButton", &ActionBinding::touchButton);
    engine::Register<InputManager>("kit.InputManager")
        .Field("lookSensitivity", &InputManager::lookSensitivity)
        .Field("mouseDegreesPerPixel", &InputManager::mouseDegreesPerPixel)
        .Field("stickDegreesPerSecond", &InputManager::stickDegreesPerSecond)
        .Field("touchBindings", &InputManager::touchBindings);
}

// After this Instance returns null until another input manager wakes, so callers have to test it,
// as the HUD does.
void ResetInputManagerStatics() {
    InputManager::instance_ = nullptr;
}

}  // namespace kit
