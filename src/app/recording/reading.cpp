/*
 * Turns the text of a recording into a Recording, one line at a time. ReadRecording checks the
 * file itself, then has LineSplitter cut it into lines, parses each as JSON and hands the first to
 * ReadHeader and the others to ReadLine, which sorts them into frames, checks and the end. The
 * small readers below them take one value each and check its type and range before converting it.
 * A fault anywhere is thrown by Fail and caught in ReadRecording alone, so these helpers must run
 * inside its try block. Order is the only state carried from line to line besides the Recording
 * being filled.
 */
#include "app/recording/reading.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace app {

namespace {

// Numbers with a fraction are read straight into a float, so every value comes back with the bits the
// session wrote.
using Json =
    nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t, std::uint64_t, float>;

// A line that does not hold what it should: thrown inside the reader, one message at its edge.
struct BadLine {
    // The fault alone; ReadRecording puts the file and the line number in front of it.
    std::string what;
};

// Never returns, and callers lean on that: Field goes on to dereference what it found, and Pair to
// index its array, with no else branch.
[[noreturn]] void Fail(std::string what) {
    throw BadLine{std::move(what)};
}

// The reference points into `object`, so it must not outlive the parsed line. A value that is not
// an object has no fields to find and fails the same way as a missing one.
const Json& Field(const Json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end()) {
        Fail(std::string("it has no \"") + key + "\"");
    }
    return *found;
}

// Turns a misspelt optional field into an error; without this it would be passed over and its
// default used unnoticed.
void OnlyFields(const Json& object, std::initializer_list<std::string_view> known) {
    for (const auto& [key, value] : object.items()) {
        if (std::find(known.begin(), known.end(), key) == known.end()) {
            Fail("unknown field \"" + key + "\"");
        }
    }
}

// In this and the readers below, `what` is the field's name and serves only the message.
std::string Text(const Json& value, const char* what) {
    if (!value.is_string()) {
        Fail(std::string("\"") + what + "\" must be text");
    }
    return value.get<std::string>();
}

// Whole numbers pass too, so a slider's value may be written 1 as well as 1.0.
float Number(const Json& value, const char* what) {
    if (!value.is_number() || !std::isfinite(value.get<float>())) {
        Fail(std::string("\"") + what + "\" must be a number");
    }
    return value.get<float>();
}

// Both `low` and `high` are allowed. The number must be written without a fraction: 2 passes, but
// 2.0 is parsed as a float and is refused. Callers cast the result to narrower types, so the range
// they give must fit the type they cast to.
int64_t Whole(const Json& value, const char* what, int64_t low, int64_t high) {
    if (!value.is_number_integer() || value.get<int64_t>() < low || value.get<int64_t>() > high) {
        Fail(std::string("\"") + what + "\" must be a whole number from " + std::to_string(low) + " to " +
             std::to_string(high));
    }
    return value.get<int64_t>();
}

// The limit holds for each axis by itself, not for the pair's length: with a limit of 1, the pair
// (1, 1) passes.
glm::vec2 Pair(const Json& value, const char* what, float limit) {
    if (!value.is_array() || value.size() != 2) {
        Fail(std::string("\"") + what + "\" must be a pair of numbers");
    }
    const glm::vec2 pair{Number(value[0], what), Number(value[1], what)};
    if (std::fabs(pair.x) > limit || std::fabs(pair.y) > limit) {
        Fail(std::string("\"") + what + "\" is out of range");
    }
    return pair;
}

// Each side is from 1 to 65536, so a replay never gets a screen with an empty side.
glm::ivec2 ScreenSize(const Json& value) {
    if (!value.is_array() || value.size() != 2) {
        Fail("\"screen\" must be a width and a height");
    }
    return {Whole(value[0], "screen", 1, 1 << 16), Whole(value[1], "screen", 1, 1 << 16)};
}

// Appends the items to `out`, and a missing key adds nothing, which is how an empty list reads.
// The item type picks the check: text for the build list, otherwise a code from 0 to kKeyCount -
// 1, for keys and buttons alike.
template <class Item>
void List(const Json& object, const char* key, std::vector<Item>& out) {
    const auto found = object.find(key);
    if (found == object.end()) {
        return;
    }
    if (!found->is_array()) {
        Fail(std::string("\"") + key + "\" must be a list");
    }
    for (const Json& item : *found) {
        if constexpr (std::is_same_v<Item, std::string>) {
            out.push_back(Text(item, key));
        } else {
            out.push_back(static_cast<int>(Whole(item, key, 0, engine::Input::kKeyCount - 1)));
        }
    }
}

// The field that names the kind also holds the control's name, as in {"toggle": "Sound", "on":
// true}. Whatever the kind, its setting ends up in the one float `value`.
ControlUse Use(const Json& value) {
    static constexpr std::pair<const char*, ControlUse::Kind> kKinds[] = {
        {"click", ControlUse::Kind::Click},
        {"toggle", ControlUse::Kind::Toggle},
        {"slider", ControlUse::Kind::Slider},
        {"dropdown", ControlUse::Kind::Dropdown}};
    if (!value.is_object()) {
        Fail("each of \"uses\" must be an object");
    }
    ControlUse use;
    int kinds = 0;
    // Goes through all the kinds even after a match, so that an object naming two of them is
    // counted as 2 and refused, as is one naming none.
    for (const auto& [name, kind] : kKinds) {
        if (value.contains(name)) {
            use.kind = kind;
            use.control = Text(value[name], name);
            ++kinds;
        }
    }
    if (kinds != 1) {
        Fail("each of \"uses\" must be one of \"click\", \"toggle\", \"slider\" or \"dropdown\"");
    }
    OnlyFields(value, {"click", "toggle", "slider", "dropdown", "on", "value", "index", "persistent"});
    switch (use.kind) {
        case ControlUse::Kind::Click:
            break;
        case ControlUse::Kind::Toggle:
            if (!Field(value, "on").is_boolean()) {
                Fail("a toggle's \"on\" must be true or false");
            }
            // A toggle's state is kept as 1 for on and 0 for off.
            use.value = value["on"].get<bool>() ? 1.0f : 0.0f;
            break;
        case ControlUse::Kind::Slider:
            use.value = Number(Field(value, "value"), "value");
            break;
        case ControlUse::Kind::Dropdown:
            // The limit of 1048576 is well within the whole numbers a float holds exactly, so the
            // cast loses nothing.
            use.value = static_cast<float>(Whole(Field(value, "index"), "index", 0, 1 << 20));
            break;
    }
    if (value.contains("persistent")) {
        if (!value["persistent"].is_boolean()) {
            Fail("\"persistent\" must be true or false");
        }
        use.persistent = value["persistent"].get<bool>();
    }
    return use;
}

// Hashes are written as text of fixed length, so "00000000000000ff" reads as 255 while "ff" is
// refused. Sixteen digits fill 64 bits exactly and cannot overflow; comparing `end` with the
// text's end refuses a stray character after valid digits.
uint64_t Hash(const Json& value, const char* what) {
    const std::string text = Text(value, what);
    uint64_t hash = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), hash, 16);
    if (text.size() != 16 || error != std::errc() || end != text.data() + text.size()) {
        Fail(std::string("\"") + what + "\" must be 16 hexadecimal digits");
    }
    return hash;
}

// Starts from an empty input and fills in the fields the line has. A line therefore gives the
// frame's whole input, not a change to the one before: a key left out of "keys" is not held. The
// caller sets the line number.
RecordedFrame InputLine(const Json& line, uint64_t frame) {
    OnlyFields(line, {"frame", "keys", "keysDown", "keysUp", "buttons", "buttonsDown", "buttonsUp", "sticks",
                      "look", "pointer", "pointerHeld", "screen", "state", "uses"});
    RecordedFrame recorded;
    recorded.frame = frame;
    engine::Input::Frame& input = recorded.input;
    List(line, "keys", input.keys);
    List(line, "keysDown", input.keysDown);
    List(line, "keysUp", input.keysUp);
    List(line, "buttons", input.buttons);
    List(line, "buttonsDown", input.buttonsDown);
    List(line, "buttonsUp", input.buttonsUp);
    if (line.contains("sticks")) {
        const Json& sticks = line["sticks"];
        if (!sticks.is_array() || sticks.size() != engine::Input::kStickCount) {
            Fail("\"sticks\" must be two pairs of numbers");
        }
        // A stick's axes each run from -1 to 1.
        for (size_t which = 0; which < input.sticks.size(); ++which) {
            input.sticks[which] = Pair(sticks[which], "sticks", 1);
        }
    }
    // Pixel values only need some bound; this one is far beyond the largest screen side taken,
    // 65536.
    constexpr float kAnyPixel = 1e9f;
    if (line.contains("look")) {
        input.look = Pair(line["look"], "look", kAnyPixel);
    }
    if (line.contains("pointer")) {
        input.pointer.position = Pair(line["pointer"], "pointer", kAnyPixel);
    }
    if (line.contains("pointerHeld")) {
        if (!line["pointerHeld"].is_boolean()) {
            Fail("\"pointerHeld\" must be true or false");
        }
        input.pointer.held = line["pointerHeld"].get<bool>();
    }
    if (line.contains("screen")) {
        recorded.screen = ScreenSize(line["screen"]);
    }
    if (line.contains("state")) {
        recorded.state = Hash(line["state"], "state");
    }
    if (line.contains("uses")) {
        if (!line["uses"].is_array()) {
            Fail("\"uses\" must be a list");
        }
        for (const Json& use : line["uses"]) {
            recorded.uses.push_back(Use(use));
        }
    }
    return recorded;
}

// Expects the fresh header of a cleared Recording, as the build list and the maps are added to,
// not replaced. The checks go from the format to the version to the fields, so that the message
// names the broadest thing that is wrong.
void ReadHeader(const Json& line, RecordingHeader& header) {
    // The presence of "format" is tested first because reading a missing key of a const object
    // with [] is not allowed.
    if (!line.is_object() || !line.contains("format") || line["format"] != kRecordingFormat) {
        Fail(std::string("not a hideout recording (its first line must be a header with \"format\": \"") +
             kRecordingFormat + "\")");
    }
    // Must come before OnlyFields: a recording of another version may have other fields, and
    // should be refused for its version rather than for one of those.
    if (const int64_t version = Whole(Field(line, "version"), "version", 0, INT32_MAX);
        version != kRecordingVersion) {
        Fail("a hideout recording of format version " + std::to_string(version) +
             "; this game reads version " + std::to_string(kRecordingVersion));
    }
    OnlyFields(line, {"format", "version", "game", "scene", "index", "seed", "dt", "difficulty", "screen",
                      "preferences", "buildList", "build"});
    header.game = Text(Field(line, "game"), "game");
    header.scene = Text(Field(line, "scene"), "scene");
    header.index = static_cast<int>(Whole(Field(line, "index"), "index", -1, 0));  // by file, or scene 0
    header.seed = static_cast<uint32_t>(Whole(Field(line, "seed"), "seed", 0, UINT32_MAX));
    header.dt = Number(Field(line, "dt"), "dt");
    header.difficulty = Number(Field(line, "difficulty"), "difficulty");
    if (header.scene.empty() || header.dt <= 0 || header.dt > 1) {
        Fail("\"scene\" must name a file and \"dt\" be a frame time above 0 and at most 1 s");
    }
    // Comparing floats with != is sound here, as 0.5, 1 and 1.5 are all held exactly.
    if (header.difficulty != 0.5f && header.difficulty != 1.0f && header.difficulty != 1.5f) {
        Fail("\"difficulty\" must be 0.5, 1 or 1.5");
    }
    header.screen = ScreenSize(Field(line, "screen"));
    const Json& preferences = Field(line, "preferences");
    if (!preferences.is_object()) {
        Fail("\"preferences\" must be an object");
    }
    for (const auto& [key, value] : preferences.items()) {
        // Whole numbers are tested first because is_number is true for them as well. The way a
        // number is written thus decides the preference's type: 1 is stored as an int and 1.0 as a
        // float.
        if (value.is_number_integer()) {
            header.preferences[key] = static_cast<int>(Whole(value, "preferences", INT32_MIN, INT32_MAX));
        } else if (value.is_number()) {
            header.preferences[key] = Number(value, "preferences");
        } else if (value.is_string()) {
            header.preferences[key] = value.get<std::string>();
        } else {
            Fail("preference \"" + key + "\" must be a whole number, a number or text");
        }
    }
    List(line, "buildList", header.buildList);
    const Json& build = Field(line, "build");
    if (!build.is_object()) {
        Fail("\"build\" must be an object");
    }
    for (const auto& [key, value] : build.items()) {
        header.build[key] = Text(value, "build");
    }
}

// Where the file stands between two lines: frames only go forward, and in a frame its input comes first.
struct Order {
    // Lines count frames from 1, so the first line after the header always begins a new frame.
    uint64_t frame = 0;
    bool inputSeen = false;  // for `frame`
    bool checkSeen = false;  // a scene or hash line of `frame`
};

// The fields present decide the kind of line: "end", then "hash" or "scene", and anything else is
// an input line. A line with a misspelt kind therefore lands in InputLine, where its unknown field
// is refused.
void ReadLine(const Json& line, size_t number, Order& order, Recording& recording) {
    if (recording.ended) {
        Fail("a line after the end line");
    }
    if (!line.is_object()) {
        Fail("a line must be an object");
    }
    const auto frame = static_cast<uint64_t>(Whole(Field(line, "frame"), "frame", 1, INT64_MAX));
    if (frame < order.frame) {
        Fail("frame " + std::to_string(frame) + " comes after frame " + std::to_string(order.frame) +
             ": frames only go forward");
    }
    if (frame > order.frame) {
        // Also sets both flags back to false, through their default values.
        order = {frame};
    }
    // Set by every kind of line, so a replay runs on to the end line's frame even when no input
    // changes for a long time before it.
    recording.lastFrame = frame;
    if (line.contains("end")) {
        OnlyFields(line, {"frame", "end"});
        if (line["end"] != true) {
            Fail("\"end\" must be true");
        }
        recording.ended = true;
    } else if (line.contains("hash") || line.contains("scene")) {
        RecordedCheck check;
        check.frame = frame;
        check.line = number;
        // A line with both "hash" and "scene" comes here and is refused by OnlyFields.
        if (line.contains("hash")) {
            OnlyFields(line, {"frame", "hash"});
            check.hash = Hash(line["hash"], "hash");
        } else {
            OnlyFields(line, {"frame", "scene", "index"});
            check.scene = Text(line["scene"], "scene");
            check.buildIndex = static_cast<int>(Whole(Field(line, "index"), "index", -1, INT32_MAX));
        }
        order.checkSeen = true;
        recording.checks.push_back(std::move(check));
    } else {
        // Checks speak of the frame's end, so input may not follow them. Frame 12's input and then
        // its hash is fine; the hash and then the input is refused, as are two input lines for
        // frame 12. Several checks for one frame are allowed.
        if (order.inputSeen || order.checkSeen) {
            Fail("a second input line for frame " + std::to_string(frame) +
                 (order.checkSeen ? ", after its end" : ""));
        }
        order.inputSeen = true;
        recording.frames.push_back(InputLine(line, frame));
        recording.frames.back().line = number;
    }
}

// Reads the file line by line, never holding more than one line of the cap.
class LineSplitter {
public:
    // Keeps a reference, so the stream must outlive the splitter.
    explicit LineSplitter(std::istream& in) : in_(in) {}

    // The next whole line (without its newline); false at the end, with `cut` when a last line had none.
    bool Next(std::string& line, bool& cut) {
        // The caller passes the same string each time, and clearing it lets its memory be used
        // again.
        line.clear();
        for (int c = in_.rdbuf()->sbumpc(); c != std::char_traits<char>::eof(); c = in_.rdbuf()->sbumpc()) {
            if (c == '\n') {
                return true;
            }
            // Tested before the character is added: a line of exactly kRecordingMaxLine bytes
            // still passes if a newline comes next, and one byte more fails before it is stored.
            if (line.size() >= kRecordingMaxLine) {
                Fail("a line longer than " + std::to_string(kRecordingMaxLine >> 20) + " MiB");
            }
            line += static_cast<char>(c);
        }
        // A file that ends in a newline leaves nothing here and is not cut. Text without a newline
        // counts as cut even if it would parse, since nothing shows that it is complete.
        cut = !line.empty();
        return false;
    }

private:
    std::istream& in_;
};

}  // namespace

// Use `recording` only when the status is ok: a failure before the file is open leaves it as it
// was, and a bad line leaves it filled up to that line.
engine::Status ReadRecording(const std::filesystem::path& file, Recording& recording) {
    std::error_code error;
    // Anything but a regular file is refused before it is opened, as opening a pipe could wait
    // forever.
    if (!std::filesystem::is_regular_file(file, error)) {
        return engine::Status::Fail(
            file.string() + ": " +
            (std::filesystem::exists(file, error) ? "not a regular file" : "no such file"));
    }
    // A size that cannot be read comes back as the largest uintmax_t, so it is refused here too.
    if (std::filesystem::file_size(file, error) > kMaxRecordingBytes) {
        return engine::Status::Fail(file.string() + ": larger than a replay reads (" +
                                    std::to_string(kMaxRecordingBytes >> 20) + " MiB)");
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return engine::Status::Fail(file.string() + ": cannot be opened");
    }
    recording = {};
    LineSplitter lines(in);
    std::string text;
    Order order;
    size_t number = 0;
    try {
        for (bool cut = false;;) {
            // Counted before the line is read, so that a line that is too long is reported under
            // its own number.
            ++number;
            if (!lines.Next(text, cut)) {
                recording.cut = cut;
                break;
            }
            // The last argument turns parse exceptions off; bad text, an empty line included,
            // gives a discarded value instead.
            const Json line = Json::parse(text, nullptr, false);
            if (line.is_discarded()) {
                Fail("not JSON");
            }
            number == 1 ? ReadHeader(line, recording.header) : ReadLine(line, number, order, recording);
            // Set only once the line has been accepted, so it stays 0 until there is a good
            // header, which the test after the loop relies on.
            recording.lines = number;
        }
    } catch (const BadLine& bad) {
        return engine::Status::Fail(file.string() + ":" + std::to_string(number) + ": " + bad.what);
    }
    if (recording.lines == 0) {
        return engine::Status::Fail(file.string() + ":1: " +
                                    (recording.cut ? "the header was cut: the session stopped as it began"
                                                   : "empty: not a hideout recording"));
    }
    return engine::Status::Ok();
}

}  // namespace app
