#include "app/hands.h"

#include <algorithm>
#include <map>
#include <vector>

#include "engine/media/widgets.h"
#include "engine/scene.h"
#include "engine/world.h"

namespace app {

namespace {

// The object's siblings in order: its parent's children, or the scene's root objects in creation order.
std::vector<engine::SceneObject*> Siblings(const engine::Scene& scene, const engine::Node* parent) {
    std::vector<engine::SceneObject*> siblings;
    if (parent) {
        for (const engine::Node* child : parent->children()) {
            siblings.push_back(&child->object());
        }
        return siblings;
    }
    for (const auto& object : scene.objects()) {
        if (!object->node().parent()) {
            siblings.push_back(object.get());
        }
    }
    return siblings;
}

// An object's own part of a place: its name, with its rank among the siblings of that name after the first.
std::string Segment(const std::string& name, int rank) {
    return rank == 0 ? name : name + "[" + std::to_string(rank) + "]";
}

std::string Segment(const engine::SceneObject& object) {
    int rank = 0;
    for (const engine::SceneObject* sibling : Siblings(object.scene(), object.node().parent())) {
        if (sibling == &object) {
            break;
        }
        rank += sibling->name() == object.name() ? 1 : 0;
    }
    return Segment(object.name(), rank);
}

// Makes the use on the first control of that type at its place, if there is one.
template <class Control, class Make>
bool RedoOn(engine::World& world, const ControlUse& use, Make make) {
    engine::Scene* scene = use.persistent ? world.persistentSceneIfAny() : &world.scene();
    engine::SceneObject* object = scene ? FindPlace(*scene, use.control) : nullptr;
    Control* control = object ? object->GetComponent<Control>() : nullptr;
    if (control) {
        make(*control);
    }
    return control != nullptr;
}

}  // namespace

// The place is taken before the use, which may move or hide the control.
ControlUse Hands::Name(ControlUse::Kind kind, const engine::SceneObject& object, float value) {
    const bool persistent = object.world().persistentSceneIfAny() == &object.scene();
    return ControlUse{kind, ControlPlace(object), persistent, value};
}

void Hands::Click(engine::Button& button) {
    const ControlUse use = Name(ControlUse::Kind::Click, button.object(), 0);
    button.Click();
    used_(use);
}

void Hands::Switch(engine::Toggle& toggle, bool on) {
    const ControlUse use = Name(ControlUse::Kind::Toggle, toggle.object(), on ? 1.0f : 0.0f);
    toggle.SetIsOn(on);
    used_(use);
}

void Hands::Slide(engine::Slider& slider, float value) {
    const ControlUse use = Name(ControlUse::Kind::Slider, slider.object(), value);
    slider.SetValue(value);
    used_(use);
}

void Hands::Choose(engine::Dropdown& dropdown, int index) {
    const ControlUse use = Name(ControlUse::Kind::Dropdown, dropdown.object(), static_cast<float>(index));
    dropdown.SetValue(index);
    used_(use);
}

bool Redo(engine::World& world, const ControlUse& use) {
    switch (use.kind) {
        case ControlUse::Kind::Click:
            return RedoOn<engine::Button>(world, use, [](engine::Button& button) { button.Click(); });
        case ControlUse::Kind::Toggle:
            return RedoOn<engine::Toggle>(world, use,
                                          [&](engine::Toggle& toggle) { toggle.SetIsOn(use.value != 0); });
        case ControlUse::Kind::Slider:
            return RedoOn<engine::Slider>(world, use,
                                          [&](engine::Slider& slider) { slider.SetValue(use.value); });
        case ControlUse::Kind::Dropdown:
            return RedoOn<engine::Dropdown>(world, use, [&](engine::Dropdown& dropdown) {
                dropdown.SetValue(static_cast<int>(use.value));
            });
    }
    return false;
}

std::string ControlPlace(const engine::SceneObject& object) {
    std::string place = Segment(object);
    for (const engine::Node* above = object.node().parent(); above; above = above->parent()) {
        place = Segment(above->object()) + "/" + place;
    }
    return place;
}

// Segment by segment from the root; a name may hold a "/" itself, so each candidate's own segment is
// matched against the start of what is left.
engine::SceneObject* FindPlace(const engine::Scene& scene, std::string_view place) {
    const engine::Node* parent = nullptr;
    engine::SceneObject* found = nullptr;
    while (!place.empty()) {
        engine::SceneObject* next = nullptr;
        std::map<std::string_view, int> ranks;
        for (engine::SceneObject* sibling : Siblings(scene, parent)) {
            const std::string segment = Segment(sibling->name(), ranks[sibling->name()]++);
            if (place.starts_with(segment) &&
                (place.size() == segment.size() || place[segment.size()] == '/')) {
                next = sibling;
                place.remove_prefix(std::min(place.size(), segment.size() + 1));
                break;
            }
        }
        if (!next) {
            return nullptr;
        }
        found = next;
        parent = &next->node();
    }
    return found;
}

}  // namespace app
