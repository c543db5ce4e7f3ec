#include "touch/keys.h"

namespace touch::keys {

std::string Name(int code) {
    if (code >= 'a' && code <= 'z') {
        return std::string(1, static_cast<char>(code - 'a' + 'A'));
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
        default:
            return "key " + std::to_string(code);
    }
}

}  // namespace touch::keys
