// A world's input: the keys by code (a letter key is its lower-case character code: E is 101), the
// on-screen buttons by name, the two sticks, the look delta and the pointer. The window, the bot, tests and
// a replay write it between frames; every reader sees the same values. Levels (held
// keys and buttons, sticks, the pointer) change as they are written; changes (went down, went up, the look
// delta) show during the next frame only.
//
// A plain value with no pointers and no links to a scene: two inputs compare equal when they hold the
// same, so a frame's input can be stored as it stands after the frame began and compared or put back.
#pragma once

#include <array>
#include <bitset>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class Input {
public:
    static constexpr int kKeyCount = 512;
    static constexpr int kStickCount = 2;

    // Held now.
    bool GetKey(int code) const { return Valid(code) && keys_.held[static_cast<size_t>(code)]; }
    // Pressed or released during the current frame.
    bool GetKeyDown(int code) const { return Valid(code) && keys_.down[static_cast<size_t>(code)]; }
    bool GetKeyUp(int code) const { return Valid(code) && keys_.up[static_cast<size_t>(code)]; }
    // Records a press or release; GetKeyDown / GetKeyUp show it during the next frame.
    void SetKey(int code, bool down);

    // The same for an on-screen button, by its name: whoever writes decides what may be pressed.
    bool GetButton(std::string_view name) const;
    bool GetButtonDown(std::string_view name) const;
    bool GetButtonUp(std::string_view name) const;
    void SetButton(std::string_view name, bool down);

    // A stick's value, each axis in [-1, 1] (a value written outside is clamped, one not finite is 0).
    glm::vec2 stick(int which) const;
    void SetStick(int which, glm::vec2 value);

    // The look delta in pixels (x right, y up) for the current frame; deltas added between two frames sum.
    glm::vec2 lookDelta() const { return look_; }
    void AddLook(glm::vec2 delta);

    // Where the pointer is in window pixels (origin top left), and whether its main button is down.
    struct Pointer {
        glm::vec2 position{0};
        bool held = false;
        bool operator==(const Pointer&) const = default;
    };
    const Pointer& pointer() const { return pointer_; }
    // A coordinate that is not finite is 0.
    void SetPointer(glm::vec2 position, bool held);

    // A frame's input as its readers see it, in plain lists sorted by code and by name: what a recording
    // stores of each frame, and a replay puts back.
    struct Frame {
        std::vector<int> keys, keysDown, keysUp;  // held; pressed and released during the frame
        std::vector<std::string> buttons, buttonsDown, buttonsUp;
        std::array<glm::vec2, kStickCount> sticks{glm::vec2(0), glm::vec2(0)};
        glm::vec2 look{0};
        Pointer pointer;
        bool operator==(const Frame&) const = default;
    };
    // The current frame's input, into lists that keep their capacity from call to call.
    void Read(Frame& frame) const;
    // Makes the next frame begin as `frame`, in place of whatever was written since the last one.
    void BeginNextFrameAs(const Frame& frame);

    // Called by the world as a frame begins: the changes written since the last frame become this frame's.
    void BeginFrame();
    // Called by the world when it replaces its scene: buttons and sticks belong to a scene's on-screen
    // controls, which are gone, so they are let go without a release; the keys stay as they are held.
    void ForgetScreenControls();

    bool operator==(const Input&) const = default;

private:
    static bool Valid(int code) { return code >= 0 && code < kKeyCount; }

    struct Keys {
        std::bitset<kKeyCount> held, down, up, nextDown, nextUp;
        bool operator==(const Keys&) const = default;
    };
    // Only buttons held, or changed this frame or for the next, have an entry; sorted by name.
    struct Button {
        std::string name;
        bool held = false, down = false, up = false, nextDown = false, nextUp = false;
        bool idle() const { return !held && !down && !up && !nextDown && !nextUp; }
        bool operator==(const Button&) const = default;
    };
    const Button* FindButton(std::string_view name) const;

    Keys keys_;
    std::vector<Button> buttons_;
    std::array<glm::vec2, kStickCount> sticks_{glm::vec2(0), glm::vec2(0)};
    glm::vec2 look_{0}, nextLook_{0};
    Pointer pointer_;
};

}  // namespace engine
