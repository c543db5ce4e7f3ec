/*
 * Flattens a scene's object tree into a list of widgets and finds the control a press belongs to.
 * CollectWidgets walks the tree depth first, and PressTarget searches its list backwards, so what
 * is drawn last is asked first. Each item carries the index of the nearest control at or above it,
 * so a picture inside a button passes its press to the button. Those indices hold only while the
 * list keeps its order.
 */
#include "app/window/widget_layout.h"

#include "engine/scene.h"

namespace app {

namespace {

engine::Component* FirstControl(engine::SceneObject& object) {
    for (const auto& component : object.components()) {
        if (component->enabled() && IsControl(*component)) {
            return component.get();
        }
    }
    return nullptr;
}

bool HasPressCatchingGraphic(const engine::SceneObject& object) {
    for (const auto& component : object.components()) {
        const auto* graphic = dynamic_cast<const engine::Graphic*>(component.get());
        if (graphic && graphic->enabled() && graphic->raycastTarget) {
            return true;
        }
    }
    return false;
}

// The right and top edges are left out: of two rectangles covering 0 to 100 and 100 to 200, x =
// 100 lies only in the second. A rectangle of no size contains nothing.
bool Contains(const engine::Rect& rect, glm::vec2 point) {
    return point.x >= rect.position.x && point.y >= rect.position.y &&
           point.x < rect.position.x + rect.size.x && point.y < rect.position.y + rect.size.y;
}

// The handler passed in is the index of the nearest control above this object, or kNoPressTarget.
void Collect(engine::SceneObject& object, const engine::Rect& parent, int handler,
             std::vector<WidgetItem>& items) {
    if (const auto* group = object.GetComponent<engine::CanvasGroup>(); group && !group->drawn()) {
        return;
    }
    engine::Rect rect = parent;
    if (const auto* layout = object.GetComponent<engine::RectTransform>()) {
        rect = layout->RectIn(parent);
        WidgetItem item{&object, rect, FirstControl(object), handler, false};
        if (item.control) {
            // The size before the push is the index this item is about to get: with two items in
            // the list, it is 2.
            item.handler = static_cast<int>(items.size());
        }
        item.catchesPresses = item.control || HasPressCatchingGraphic(object);
        // From here down, children without a control of their own send their presses to this
        // item's handler.
        handler = item.handler;
        items.push_back(item);
    }
    for (const engine::Node* child : object.node().children()) {
        if (child->object().activeSelf()) {
            Collect(child->object(), rect, handler, items);
        }
    }
}

}  // namespace

bool IsControl(const engine::Component& component) {
    return dynamic_cast<const engine::Selectable*>(&component) != nullptr;
}

void CollectWidgets(engine::Scene& scene, const engine::Rect& canvas, std::vector<WidgetItem>& items) {
    for (const auto& object : scene.objects()) {
        // Only roots start a walk; a child is reached through its parent and would otherwise be
        // listed twice.
        if (!object->node().parent() && object->activeSelf()) {
            Collect(*object, canvas, kNoPressTarget, items);
        }
    }
}

int PressTarget(const std::vector<WidgetItem>& items, glm::vec2 point) {
    for (auto item = items.rbegin(); item != items.rend(); ++item) {
        if (item->catchesPresses && Contains(item->rect, point)) {
            return item->handler;
        }
    }
    return kNoPressTarget;
}

}  // namespace app
