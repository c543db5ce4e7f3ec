#include "kit/input_manager.h"

#include <cmath>

#include "engine/clock.h"
#include "engine/instance_slot.h"
#include "engine/log.h"
#include "engine/registration.h"
#include "touch/keys.h"
#include "touch/touch_button.h"
#include "touch/touch_controls.h"

namespace kit {

engine::Delegate<InputManager&> InputManager::onWake;
engine::Ref<InputManager> InputManager::instance_;

namespace {

using touch::keys::Letter;

// The desktop key and the default touch button name of each button action, in enumeration order.
struct DefaultBinding {
    int key;
    const char* touchButton;
};
constexpr DefaultBinding kDefaults[kButtonActionCount] = {
    {Letter('e'), "Interact"},       // Interact
    {Letter('q'), "Examine"},        // Examine
    {Letter('r'), "PutBack"},        // PutBack
    {Letter('g'), "Toss"},           // Toss
    {Letter('i'), "Inventory"},      // Inventory
    {touch::keys::Escape, "Pause"},  // Pause
    {Letter('c'), "Crouch"},         // Crouch
    {touch::keys::Space, "Jump"},    // Jump
    {touch::keys::Shift, "Run"},     // Run
    {Letter('l'), "Flashlight"},     // Flashlight
    {Letter('f'), ""},               // MORV_DROP: the game binds the five below
    {Letter('t'), ""},               // MORV_TELEPORT
    {Letter('h'), ""},               // MORV_HIDE
    {Letter('x'), ""},               // MORV_EXPOSE
    {Letter('m'), ""},               // MORV_MIRROR
};

bool IsButton(Action action) {
    const int index = static_cast<int>(action);
    return index >= 0 && index < kButtonActionCount;
}

float KeyAxis(int negative, int positive) {
    return static_cast<float>(touch::TouchControls::GetKey(positive)) -
           static_cast<float>(touch::TouchControls::GetKey(negative));
}

}  // namespace

// One action's state in the current frame, from one source or from both merged.
struct InputManager::Source {
    bool down = false;
    bool held = false;
    bool up = false;

    bool heldBefore() const { return held && !down; }
};

InputManager* InputManager::Instance() {
    return instance_.get();
}

void InputManager::Wake() {
    engine::ClaimInstance(instance_, *this);
    for (int i = 0; i < kButtonActionCount; ++i) {
        touchButtons_[static_cast<size_t>(i)] = kDefaults[i].touchButton;
    }
    if (!(mouseDegreesPerPixel >= 0) || !(stickDegreesPerSecond >= 0)) {
        log().Error("InputManager on \"" + object().name() +
                    "\": look speeds below 0 are refused; the defaults apply");
        mouseDegreesPerPixel = kDefaultMouseDegreesPerPixel;
        stickDegreesPerSecond = kDefaultStickDegreesPerSecond;
    }
    onWake(*this);
    for (const ActionBinding& binding : touchBindings) {
        BindTouchButton(binding.action, binding.touchButton);
    }
}

void InputManager::BindTouchButton(Action action, std::string touchButtonName) {
    if (!IsButton(action)) {
        log().Error("InputManager: action " + std::to_string(static_cast<int>(action)) +
                    " is not a button; the touch button \"" + touchButtonName + "\" is not bound");
        return;
    }
    touchButtons_[static_cast<size_t>(action)] = std::move(touchButtonName);
}

const std::string& InputManager::touchButtonOf(Action action) const {
    static const std::string kNone;
    return IsButton(action) ? touchButtons_[static_cast<size_t>(action)] : kNone;
}

InputManager::Source InputManager::Read(Action action) const {
    if (!IsButton(action)) {
        return {};
    }
    const int index = static_cast<int>(action);
    Source key{touch::TouchControls::GetKeyDown(kDefaults[index].key),
               touch::TouchControls::GetKey(kDefaults[index].key),
               touch::TouchControls::GetKeyUp(kDefaults[index].key)};
    Source touched;
    const std::string& name = touchButtons_[static_cast<size_t>(index)];
    const touch::TouchControls* controls = touch::TouchControls::Instance();
    if (const touch::TouchButton* button = controls && !name.empty() ? controls->FindButton(name) : nullptr) {
        touched = {button->GetButtonDown(), button->GetButton(), button->GetButtonUp()};
    }
    // One source going down while the other already held the action is not a new press; letting go of one
    // while the other still holds is not a release.
    Source merged;
    merged.held = key.held || touched.held;
    merged.down = (key.down || touched.down) && !key.heldBefore() && !touched.heldBefore();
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
    return source.held || source.down;
}

glm::vec2 InputManager::move() const {
    const touch::TouchControls* controls = touch::TouchControls::Instance();
    // The keys stand in for the move stick: hidden touch controls hold the player on the desktop too.
    if (controls && !controls->shown()) {
        return glm::vec2(0);
    }
    glm::vec2 value = controls ? controls->stick(touch::Stick::Move) : glm::vec2(0);
    value.x += KeyAxis(Letter('a'), Letter('d')) + KeyAxis(touch::keys::LeftArrow, touch::keys::RightArrow);
    value.y += KeyAxis(Letter('s'), Letter('w')) + KeyAxis(touch::keys::DownArrow, touch::keys::UpArrow);
    const float length = glm::length(value);
    return length > 1 ? value / length : value;
}

glm::vec2 InputManager::look() const {
    const touch::TouchControls* controls = touch::TouchControls::Instance();
    if (!controls) {
        return glm::vec2(0);
    }
    return controls->lookDelta() * mouseDegreesPerPixel +
           controls->stick(touch::Stick::Look) * (stickDegreesPerSecond * time().deltaTime);
}

void RegisterInputManagerTypes() {
    engine::RegisterEnum<Action>({"Interact", "Examine", "PutBack", "Toss", "Inventory", "Pause", "Crouch",
                                  "Jump", "Run", "Flashlight", "MORV_DROP", "MORV_TELEPORT", "MORV_HIDE",
                                  "MORV_EXPOSE", "MORV_MIRROR", "Look", "Move"});
    engine::Register<ActionBinding>("kit.ActionBinding")
        .Field("action", &ActionBinding::action)
        .Field("touchButton", &ActionBinding::touchButton);
    engine::Register<InputManager>("kit.InputManager")
        .Field("lookSensitivity", &InputManager::lookSensitivity)
        .Field("mouseDegreesPerPixel", &InputManager::mouseDegreesPerPixel)
        .Field("stickDegreesPerSecond", &InputManager::stickDegreesPerSecond)
        .Field("touchBindings", &InputManager::touchBindings);
}

void ResetInputManagerStatics() {
    InputManager::instance_ = nullptr;
}

}  // namespace kit
