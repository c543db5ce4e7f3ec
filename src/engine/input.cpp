/*
 * Gathers key, button, stick, pointer and look input and presents it frame by frame. Setters
 * change held state, sticks and pointer at once, but keep press and release edges and look
 * movement pending until BeginFrame makes them current. Read copies the current state into a
 * Frame; BeginNextFrameAs loads one back with its edges and look pending, so BeginFrame must
 * follow before they show. Buttons stay sorted by name, which the binary searches rely on.
 */
#include "engine/input.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr auto kByName = [](const auto& button, std::string_view name) { return button.name < name; };

}  // namespace

void Input::SetKey(int code, bool down) {
    if (!Valid(code)) {
        return;
    }
    const auto at = static_cast<size_t>(code);
    // A repeated report of the same state makes no new edge, so a key held down counts as pressed
    // once.
    if (keys_.held[at] == down) {
        return;
    }
    // A key pressed and released between two frames ends up not held but with both edges pending,
    // so the next frame still sees the tap.
    keys_.held[at] = down;
    (down ? keys_.nextDown : keys_.nextUp)[at] = true;
}

const Input::Button* Input::FindButton(std::string_view name) const {
    const auto at = std::lower_bound(buttons_.begin(), buttons_.end(), name, kByName);
    // lower_bound gives the first name not less than the one sought, which may be a different
    // button, hence the comparison.
    return at != buttons_.end() && at->name == name ? &*at : nullptr;
}

bool Input::GetButton(std::string_view name) const {
    const Button* button = FindButton(name);
    return button && button->held;
}

bool Input::GetButtonDown(std::string_view name) const {
    const Button* button = FindButton(name);
    return button && button->down;
}

bool Input::GetButtonUp(std::string_view name) const {
    const Button* button = FindButton(name);
    return button && button->up;
}

void Input::SetButton(std::string_view name, bool down) {
    auto at = std::lower_bound(buttons_.begin(), buttons_.end(), name, kByName);
    if (at == buttons_.end() || at->name != name) {
        if (!down) {
            return;  // not held: nothing to let go of
        }
        // Inserting at the search position keeps the list sorted; `at` is taken from the result
        // because insertion can invalidate the old iterator.
        at = buttons_.insert(at, Button{std::string(name)});
    }
    if (at->held == down) {
        return;
    }
    at->held = down;
    (down ? at->nextDown : at->nextUp) = true;
}

glm::vec2 Input::stick(int which) const {
    return which >= 0 && which < kStickCount ? sticks_[static_cast<size_t>(which)] : glm::vec2(0);
}

void Input::SetStick(int which, glm::vec2 value) {
    if (which < 0 || which >= kStickCount) {
        return;
    }
    // The finite test comes first because clamp lets NaN through: 1.7 becomes 1, while NaN and
    // infinity become 0.
    const auto axis = [](float v) { return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f; };
    sticks_[static_cast<size_t>(which)] = {axis(value.x), axis(value.y)};
}

void Input::SetPointer(glm::vec2 position, bool held) {
    const auto finite = [](float v) { return std::isfinite(v) ? v : 0.0f; };
    pointer_ = {{finite(position.x), finite(position.y)}, held};
}

void Input::AddLook(glm::vec2 delta) {
    if (std::isfinite(delta.x) && std::isfinite(delta.y)) {
        // Movements add up until the next frame, so 2 and then 3 arrive as 5. One NaN would spoil
        // the whole sum, so such a delta is dropped.
        nextLook_ += delta;
    }
}

void Input::Read(Frame& frame) const {
    const auto note = [](bool on, auto& list, const auto& value) {
        if (on) {
            list.push_back(value);
        }
    };
    frame.keys.clear();
    frame.keysDown.clear();
    frame.keysUp.clear();
    for (int code = 0; code < kKeyCount; ++code) {
        const auto at = static_cast<size_t>(code);
        note(keys_.held[at], frame.keys, code);
        note(keys_.down[at], frame.keysDown, code);
        note(keys_.up[at], frame.keysUp, code);
    }
    frame.buttons.clear();
    frame.buttonsDown.clear();
    frame.buttonsUp.clear();
    for (const Button& button : buttons_) {
        note(button.held, frame.buttons, button.name);
        note(button.down, frame.buttonsDown, button.name);
        note(button.up, frame.buttonsUp, button.name);
    }
    frame.sticks = sticks_;
    frame.look = look_;
    frame.pointer = pointer_;
}

void Input::BeginNextFrameAs(const Frame& frame) {
    keys_ = {};
    const auto set = [](std::bitset<kKeyCount>& bits, const std::vector<int>& codes) {
        for (const int code : codes) {
            if (Valid(code)) {
                bits.set(static_cast<size_t>(code));
            }
        }
    };
    set(keys_.held, frame.keys);
    set(keys_.nextDown, frame.keysDown);
    set(keys_.nextUp, frame.keysUp);
    buttons_.clear();
    const auto entry = [this](const std::string& name) -> Button& {
        auto at = std::lower_bound(buttons_.begin(), buttons_.end(), name, kByName);
        // The reference lasts only until the next insertion, so callers use it at once. A name
        // found in several of the frame's lists shares one entry.
        return at != buttons_.end() && at->name == name ? *at : *buttons_.insert(at, Button{name});
    };
    for (const std::string& name : frame.buttons) {
        entry(name).held = true;
    }
    for (const std::string& name : frame.buttonsDown) {
        entry(name).nextDown = true;
    }
    for (const std::string& name : frame.buttonsUp) {
        entry(name).nextUp = true;
    }
    for (int which = 0; which < kStickCount; ++which) {
        SetStick(which, frame.sticks[static_cast<size_t>(which)]);
    }
    look_ = glm::vec2(0);
    // Pending look is zeroed first, so that AddLook leaves exactly the frame's movement and not a
    // sum with earlier input.
    nextLook_ = glm::vec2(0);
    AddLook(frame.look);
    SetPointer(frame.pointer.position, frame.pointer.held);
}

void Input::BeginFrame() {
    keys_.down = keys_.nextDown;
    keys_.up = keys_.nextUp;
    keys_.nextDown.reset();
    keys_.nextUp.reset();
    for (Button& button : buttons_) {
        button.down = button.nextDown;
        button.up = button.nextUp;
        button.nextDown = button.nextUp = false;
    }
    // Runs after the edges have moved, so that idle() judges the button as it stands in this
    // frame.
    std::erase_if(buttons_, [](const Button& button) { return button.idle(); });
    look_ = nextLook_;
    nextLook_ = glm::vec2(0);
}

void Input::ForgetScreenControls() {
    // Pending edges go with the entries, so a held button vanishes without a release edge. Keys
    // and the pointer are left as they are.
    buttons_.clear();
    sticks_.fill(glm::vec2(0));
    look_ = nextLook_ = glm::vec2(0);
}

}  // namespace engine
