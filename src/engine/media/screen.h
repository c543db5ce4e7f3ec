// The display the game runs on: the screen's size in pixels and the mouse cursor's state. Class-wide, as
// there is one display; the front end writes the size and reads the cursor.
#pragma once

namespace engine {

struct Screen {
    static constexpr int kDefaultWidth = 1920;
    static constexpr int kDefaultHeight = 1080;

    static inline int width = kDefaultWidth;
    static inline int height = kDefaultHeight;
};

struct Cursor {
    static inline bool visible = true;
    static inline bool locked = false;  // held at the centre of the window, for looking around

    // Shown and free to point, as every scene starts: a menu is clicked, a first-person scene takes it.
    static void Free() {
        visible = true;
        locked = false;
    }
    // Hidden and held, for looking around.
    static void Capture() {
        visible = false;
        locked = true;
    }
};

}  // namespace engine
