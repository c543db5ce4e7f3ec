#include "touch/keys.h"

#include "engine/input.h"

namespace touch::keys {

std::string Name(int code) {
    if (code >= 'a' && code <= 'z') {
        return std::string(1, static_cast<char>(code - 'a' + 'A'));
    }
    if (code >= '0' && code <= '9') {
        return std::string(1, static_cast<char>(code));
    }
    switch (code) {
        case -1:
            return "";
        case Backspace:
            return "Backspace";
        case Tab:
            return "Tab";
        case Return:
            return "Return";
        case Escape:
            return "Esc";
        case Space:
            return "Space";
        case UpArrow:
            return "Up";
        case DownArrow:
            return "Down";
        case RightArrow:
            return "Right";
        case LeftArrow:
            return "Left";
        case Shift:
            return "Shift";
        case Control:
            return "Ctrl";
        default:
            return "key " + std::to_string(code);
    }
}

int FromName(std::string_view name) {
    if (name.size() == 1 && Letter(name[0]) >= 'a' && Letter(name[0]) <= 'z') {
        return Letter(name[0]);
    }
    for (int code = 0; code < engine::Input::kKeyCount; ++code) {
        if (Name(code) == name) {
            return code;
        }
    }
    return -1;
}

}  // namespace touch::keys
