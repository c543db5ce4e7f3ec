// The scene's widgets laid out in the order the window draws them, and the rule that picks the one a press
// goes to: the topmost widget under the pointer that catches presses decides, as in common UI toolkits. A
// control catches its own presses; a picture over other widgets (a panel) shields them; a text lets presses
// through unless the scene says otherwise. No ImGui here, so tests ask the same questions the window does.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/media/widgets.h"

namespace engine {
class Component;
class Scene;
class SceneObject;
}  // namespace engine

namespace app {

// One active widget of a frame; its pointers hold for that frame only.
struct WidgetItem {
    engine::SceneObject* object = nullptr;
    engine::Rect rect;                     // canvas units, origin bottom left
    engine::Component* control = nullptr;  // the object's first enabled control, if it has one
    int handler = -1;                      // the item whose control a press landing here goes to; -1: none
    bool catchesPresses = false;           // a press landing here stops here
};

inline constexpr int kNoPressTarget = -1;

// Whether the pointer works the component: a button, toggle, slider, dropdown, on-screen button or stick.
bool IsControl(const engine::Component& component);

// Appends the scene's active widgets to `items` in drawing order: root objects in scene order, each before
// its children. An object without a layout is no widget; its children lie in its parent's rectangle. A
// canvas group that is not drawn is left out with everything below it.
void CollectWidgets(engine::Scene& scene, const engine::Rect& canvas, std::vector<WidgetItem>& items);

// The index of the item whose control takes a press at `point` (canvas units): the handler of the last
// item drawn there that catches presses; kNoPressTarget when that item belongs to no control (a shielding
// panel) or nothing there catches presses.
int PressTarget(const std::vector<WidgetItem>& items, glm::vec2 point);

}  // namespace app
