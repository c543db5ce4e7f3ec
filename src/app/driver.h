// Whatever plays a run in a person's place: before each frame it looks at the game and writes that frame's
// input, as a person's hands would. The bot is one; a run without one is left to the game alone.
#pragma once

namespace engine {
class World;
}

namespace app {

class Driver {
public:
    virtual ~Driver() = default;

    // Looks at the frame just run and writes the input for the next one.
    virtual void Think(engine::World& world) = 0;
    // How its play ended ("finished", "gave up", ...), which ends the run; nullptr while it plays on.
    virtual const char* ended() const = 0;
};

}  // namespace app
