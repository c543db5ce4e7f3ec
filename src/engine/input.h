// Key state by key code (the letter keys are their lower-case character codes: E is 101), with the presses
// and releases of the current frame. The front end and the touch controls feed it; tests set it directly.
#pragma once

#include <bitset>

namespace engine {

class Input {
public:
    static constexpr int kKeyCount = 512;

    // Held now.
    bool GetKey(int code) const { return Valid(code) && held_[code]; }
    // Pressed or released during the current frame.
    bool GetKeyDown(int code) const { return Valid(code) && pressed_[code]; }
    bool GetKeyUp(int code) const { return Valid(code) && released_[code]; }

    // Records a press or release; GetKeyDown / GetKeyUp show it during the next frame.
    void SetKey(int code, bool down) {
        if (!Valid(code) || held_[code] == down) {
            return;
        }
        held_[code] = down;
        (down ? pendingPressed_ : pendingReleased_)[code] = true;
    }
    // Called by the world as a frame begins.
    void BeginFrame() {
        pressed_ = pendingPressed_;
        released_ = pendingReleased_;
        pendingPressed_.reset();
        pendingReleased_.reset();
    }

private:
    static bool Valid(int code) { return code >= 0 && code < kKeyCount; }
    std::bitset<kKeyCount> held_, pressed_, released_, pendingPressed_, pendingReleased_;
};

}  // namespace engine
