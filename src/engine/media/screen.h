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
};

}  // namespace engine
