// The hands that use the user interface between frames, a person's at the window or the bot's: a click, a
// toggle switched, a slider or a dropdown set. Every such use goes through Hands, named by where its control
// is, so that a recording hears each one and a replay makes it again. (On-screen buttons and sticks are not
// uses: they write the world's input, which a recording keeps frame by frame.)
#pragma once

#include <string>
#include <string_view>

#include "engine/delegate.h"

namespace engine {
class Button;
class Dropdown;
class Scene;
class SceneObject;
class Slider;
class Toggle;
class World;
}  // namespace engine

namespace app {

struct ControlUse {
    enum class Kind { Click, Toggle, Slider, Dropdown };
    Kind kind = Kind::Click;
    std::string control;      // where the control's object is (ControlPlace)
    bool persistent = false;  // in the world's persistent scene (the advert on screen), not the current one
    float value = 0;          // the toggle's state (0 or 1), the slider's value, the dropdown's index

    bool operator==(const ControlUse&) const = default;
};

class Hands {
public:
    void Click(engine::Button& button);
    void Switch(engine::Toggle& toggle, bool on);
    void Slide(engine::Slider& slider, float value);
    void Choose(engine::Dropdown& dropdown, int index);

    // Told of each use, once it is made.
    engine::Delegate<const ControlUse&>& used() { return used_; }

private:
    static ControlUse Name(ControlUse::Kind kind, const engine::SceneObject& object, float value);

    engine::Delegate<const ControlUse&> used_;
};

// Makes a stored use again, as the hands made it; false when the scene has no control of that kind there.
bool Redo(engine::World& world, const ControlUse& use);

// Where an object is in its scene: its name and those of the objects above it, from the root, joined by
// "/". An object that is not the first of its siblings with its name has its rank among them after the
// name: "Canvas/Keys/Key[1]" is the second "Key" under "Keys".
std::string ControlPlace(const engine::SceneObject& object);
// The object at that place; null when there is none.
engine::SceneObject* FindPlace(const engine::Scene& scene, std::string_view place);

}  // namespace app
