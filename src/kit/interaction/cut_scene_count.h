// The cut-scenes running at once: several may overlap (a door swinging while a menu is open), and the
// freeze lasts from the first begin to the last end.
#pragma once

namespace kit {

class CutSceneCount {
public:
    bool running() const { return holders_ > 0; }
    // A begin; true for the first, which starts the freeze.
    bool Begin() {
        if (holders_++ > 0) {
            return false;
        }
        hideCursorAtEnd_ = false;
        return true;
    }
    // An end that may ask to hide the cursor then; true for the last, which ends the freeze. An end
    // without a begin does nothing.
    bool End(bool hideCursor) {
        if (holders_ == 0) {
            return false;
        }
        hideCursorAtEnd_ = hideCursorAtEnd_ || hideCursor;
        return --holders_ == 0;
    }
    // Whether an end of the cut-scenes running (or just ended) asked to hide the cursor.
    bool hideCursorAtEnd() const { return hideCursorAtEnd_; }

private:
    int holders_ = 0;  // begins not yet ended
    bool hideCursorAtEnd_ = false;
};

}  // namespace kit
