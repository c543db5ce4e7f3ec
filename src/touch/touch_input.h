// The touch kit's way into a world's input (engine/input.h). The window, the headless bot and tests call
// these between frames; what they write is seen by the next frame, by every component alike. Buttons,
// sticks and look are the current scene's touch controls: in a scene without them only the keys arrive.
#pragma once

#include <string_view>

#include <glm/glm.hpp>

namespace engine {
class World;
}

namespace touch {

enum class Stick { Move, Look };

// Presses and releases an on-screen button of the current scene's touch controls, by its name. A press
// while the canvas or the button is hidden is ignored (nobody can touch what is not shown); a release is
// always taken, so a button held when the canvas hid is not stuck down. A name that no button has is
// ignored with one warning the first time.
void Press(engine::World& world, std::string_view button);
void Release(engine::World& world, std::string_view button);

// Sets a stick; each axis is clamped to [-1, 1] and it stays at its value until set again (or the scene is
// replaced). Move x strafes right, y walks forward; Look x turns right, y looks up.
void SetStick(engine::World& world, Stick stick, glm::vec2 value);

// Adds a mouse-style look delta in pixels for the next frame (x right, y up); deltas added between two
// frames sum up. Ignored while the canvas is hidden.
void AddLook(engine::World& world, glm::vec2 delta);

// Presses or releases a desktop key (codes as in touch/keys.h).
void SetKey(engine::World& world, int keyCode, bool down);

}  // namespace touch
