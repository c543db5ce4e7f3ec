/*
 * Builds each line of a recording as one JSON object. The header goes through nlohmann's JSON
 * type, while the lines written during play are put together by hand, straight onto the caller's
 * string. Each of those opens with AppendFrameStart, which leaves the object open, adds its fields
 * through AppendKey, which brings the comma before each, and closes with a brace and a newline.
 * Nothing is kept between calls, so the order of lines is up to the caller.
 */
#include "app/recording/writing.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <span>
#include <variant>

#include <nlohmann/json.hpp>

namespace app {

namespace {

// Without a precision, to_chars gives a float the shortest digits that read back as the same
// value, and it ignores the locale, so the decimal mark is a point everywhere. 32 characters hold
// the longest 64-bit integer (20) and the longest shortest-form double (24).
template <class Number>
void AppendNumber(std::string& out, Number value) {
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
    if constexpr (std::is_floating_point_v<Number>) {
        if (value == 0 && std::signbit(value)) {
            out += ".0";  // "-0" would read as the integer 0, and lose the sign a stick's arithmetic may keep
        }
    }
}

void AppendString(std::string& out, std::string_view text) {
    out += '"';
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
            out += escaped;
        } else {
            out += c;
        }
    }
    out += '"';
}

void AppendPair(std::string& out, glm::vec2 pair) {
    out += '[';
    AppendNumber(out, pair.x);
    out += ',';
    AppendNumber(out, pair.y);
    out += ']';
}

// The leading comma means a field must already stand before this one in the object. The key is not
// escaped, so pass only plain literals.
void AppendKey(std::string& out, const char* key) {
    out += ",\"";
    out += key;
    out += "\":";
}

// A list is left out when it is empty, as every field that holds nothing is.
template <class Item>
void AppendList(std::string& out, const char* key, std::span<const Item> items) {
    if (items.empty()) {
        return;
    }
    AppendKey(out, key);
    out += '[';
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0) {
            out += ',';
        }
        if constexpr (std::is_same_v<Item, std::string>) {
            AppendString(out, items[i]);
        } else {
            AppendNumber(out, items[i]);
        }
    }
    out += ']';
}

void AppendUse(std::string& out, const ControlUse& use) {
    static constexpr const char* kKinds[] = {"click", "toggle", "slider", "dropdown"};
    out += "{\"";
    // The kind is both the index into the table and the key of the control's name, so the table
    // must keep the enum's order. A toggle switched on gives {"toggle":"Name","on":true}.
    out += kKinds[static_cast<size_t>(use.kind)];
    out += "\":";
    AppendString(out, use.control);
    switch (use.kind) {
        case ControlUse::Kind::Click:
            break;
        case ControlUse::Kind::Toggle:
            out += use.value != 0 ? ",\"on\":true" : ",\"on\":false";
            break;
        case ControlUse::Kind::Slider:
            AppendKey(out, "value");
            AppendNumber(out, use.value);
            break;
        case ControlUse::Kind::Dropdown:
            AppendKey(out, "index");
            // Every kind shares the one value field; the cast writes a dropdown's choice as a
            // whole number.
            AppendNumber(out, static_cast<int>(use.value));
            break;
    }
    if (use.persistent) {
        out += ",\"persistent\":true";
    }
    out += '}';
}

// Sixteen hex digits, padded with zeros: 255 becomes "00000000000000ff". Quoted, the hash keeps
// all 64 bits even in a JSON reader that holds numbers as doubles, which are exact only up to
// 2^53.
void AppendHash(std::string& out, uint64_t hash) {
    char hex[20];
    std::snprintf(hex, sizeof hex, "\"%016llx\"", static_cast<unsigned long long>(hash));
    out += hex;
}

void AppendFrameStart(std::string& out, uint64_t frame) {
    out += "{\"frame\":";
    AppendNumber(out, frame);
}

}  // namespace

std::string HeaderLine(const RecordingHeader& header) {
    nlohmann::ordered_json preferences = nlohmann::ordered_json::object();
    for (const auto& [key, value] : header.preferences) {
        // Each preference keeps the type its variant holds, so an integer and a float stay
        // distinct in the JSON.
        std::visit([&, &key = key](const auto& stored) { preferences[key] = stored; }, value);
    }
    const nlohmann::ordered_json line = {
        {"format", kRecordingFormat},
        {"version", kRecordingVersion},
        {"game", header.game},
        {"scene", header.scene},
        {"index", header.index},
        {"seed", header.seed},
        {"dt", header.dt},
        {"difficulty", header.difficulty},
        {"screen", {header.screen.x, header.screen.y}},
        {"preferences", preferences},
        {"buildList", header.buildList},
        {"build", header.build},
    };
    // An indent of -1 keeps the header on one line. Bytes that are not valid UTF-8, as a file path
    // may contain, are replaced; the default handler would throw on them.
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + '\n';
}

// A field left out means empty or zero in this frame, not unchanged since the last one: when every
// key is released and nothing else is held, the line is just {"frame":7} plus its state.
void AppendFrameLine(std::string& out, const RecordedFrame& frame) {
    const engine::Input::Frame& input = frame.input;
    AppendFrameStart(out, frame.frame);
    AppendList<int>(out, "keys", input.keys);
    AppendList<int>(out, "keysDown", input.keysDown);
    AppendList<int>(out, "keysUp", input.keysUp);
    AppendList<std::string>(out, "buttons", input.buttons);
    AppendList<std::string>(out, "buttonsDown", input.buttonsDown);
    AppendList<std::string>(out, "buttonsUp", input.buttonsUp);
    // Both sticks are written as soon as either is off centre, so the position in the array tells
    // which is which.
    if (input.sticks[0] != glm::vec2(0) || input.sticks[1] != glm::vec2(0)) {
        AppendKey(out, "sticks");
        out += '[';
        AppendPair(out, input.sticks[0]);
        out += ',';
        AppendPair(out, input.sticks[1]);
        out += ']';
    }
    if (input.look != glm::vec2(0)) {
        AppendKey(out, "look");
        AppendPair(out, input.look);
    }
    if (input.pointer.position != glm::vec2(0)) {
        AppendKey(out, "pointer");
        AppendPair(out, input.pointer.position);
    }
    if (input.pointer.held) {
        out += ",\"pointerHeld\":true";
    }
    if (frame.screen) {
        AppendKey(out, "screen");
        AppendPair(out, glm::vec2(*frame.screen));
    }
    // Tests whether there is a hash, not its value, so a hash of 0 is still written.
    if (frame.state) {
        AppendKey(out, "state");
        AppendHash(out, *frame.state);
    }
    if (!frame.uses.empty()) {
        AppendKey(out, "uses");
        out += '[';
        for (size_t i = 0; i < frame.uses.size(); ++i) {
            if (i > 0) {
                out += ',';
            }
            AppendUse(out, frame.uses[i]);
        }
        out += ']';
    }
    out += "}\n";
}

void AppendSceneLine(std::string& out, uint64_t frame, const std::string& scene, int buildIndex) {
    AppendFrameStart(out, frame);
    AppendKey(out, "scene");
    AppendString(out, scene);
    AppendKey(out, "index");
    AppendNumber(out, buildIndex);
    out += "}\n";
}

// The key "hash" sets this line apart from a frame line's "state"; a frame with changed input can
// have both, with the same number.
void AppendHashLine(std::string& out, uint64_t frame, uint64_t hash) {
    AppendFrameStart(out, frame);
    AppendKey(out, "hash");
    AppendHash(out, hash);
    out += "}\n";
}

void AppendEndLine(std::string& out, uint64_t frame) {
    AppendFrameStart(out, frame);
    out += ",\"end\":true}\n";
}

}  // namespace app
