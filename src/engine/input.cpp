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
    if (keys_.held[at] == down) {
        return;
    }
    keys_.held[at] = down;
    (down ? keys_.nextDown : keys_.nextUp)[at] = true;
}

const Input::Button* Input::FindButton(std::string_view name) const {
    const auto at = std::lower_bound(buttons_.begin(), buttons_.end(), name, kByName);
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
    const auto axis = [](float v) { return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f; };
    sticks_[static_cast<size_t>(which)] = {axis(value.x), axis(value.y)};
}

void Input::AddLook(glm::vec2 delta) {
    if (std::isfinite(delta.x) && std::isfinite(delta.y)) {
        nextLook_ += delta;
    }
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
    std::erase_if(buttons_, [](const Button& button) { return button.idle(); });
    look_ = nextLook_;
    nextLook_ = glm::vec2(0);
}

void Input::ForgetScreenControls() {
    buttons_.clear();
    sticks_.fill(glm::vec2(0));
    look_ = nextLook_ = glm::vec2(0);
}

}  // namespace engine
