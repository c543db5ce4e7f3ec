/*
 * Runs an object's active state and the lives of its components, from attachment through waking
 * and enabling to their end. Activation first refreshes the cached hierarchy flags of the whole
 * subtree, then walks it parent first, calling component hooks. Flags on each component record
 * which hooks have run, so the same passes can be repeated without calling one twice. Hooks may
 * add components or children while a pass runs, so the loops that call them go by index.
 */
#include "engine/scene_object.h"

#include <algorithm>
#include <utility>

#include "engine/scene.h"
#include "engine/type_registry.h"
#include "engine/world.h"

namespace engine {

SceneObject::SceneObject(Scene& scene, std::string name)
    : scene_(&scene), node_(*this), name_(&scene.HoldName(std::move(name))), tag_(&Scene::UntaggedText()) {}

SceneObject::~SceneObject() {
    // Components go first, while the node and the name they may still read are whole.
    components_.clear();
    ++scene_->tagChanges_;  // whoever listed this object must look again
    scene_->Forget(*this);
}

void SceneObject::SetName(std::string name) {
    // The new text is held before the old is released, so name_ never points at released text in
    // between.
    const std::string& held = scene_->HoldName(std::move(name));
    scene_->ReleaseName(*name_);
    name_ = &held;
}

World& SceneObject::world() const {
    return scene_->world();
}

void SceneObject::SetTag(std::string tag) {
    if (tag != *tag_) {
        tag_ = &scene_->Retag(*this, *tag_, std::move(tag));
    }
}

void SceneObject::SetLayer(int layer) {
    layer_ = std::clamp(layer, 0, 31);
}

// The object's own flag is set before the recursion because each child reads its parent's cached
// value. With the parent off, a child keeps active_ true but caches false, so it comes back when
// the parent does.
void SceneObject::RefreshActiveInHierarchy() {
    const Node* parent = node_.parent();
    activeInHierarchy_ = active_ && (!parent || parent->object().activeInHierarchy_);
    for (Node* child : node_.children()) {
        child->object().RefreshActiveInHierarchy();
    }
}

void SceneObject::SetActive(bool active) {
    if (active == active_) {
        return;
    }
    // Under an inactive parent active_ changes but the effective state stays false, so no hook
    // runs.
    const bool wasActive = activeInHierarchy_;
    active_ = active;
    RefreshActiveInHierarchy();
    if (activeInHierarchy_ != wasActive) {
        PropagateActivation(!wasActive);
    }
}

void SceneObject::PropagateActivation(bool becameActive) {
    if (becameActive) {
        WakeComponents();
    } else {
        DisableComponents();
    }
    for (size_t i = 0; i < node_.children().size(); ++i) {
        SceneObject& child = node_.children()[i]->object();
        // A child switched off itself was inactive before and stays so, and with it its whole
        // subtree.
        if (child.active_) {
            child.PropagateActivation(becameActive);
        }
    }
}

Component* SceneObject::AddComponent(const TypeInfo& type) {
    if (!type.isComponent()) {
        return nullptr;
    }
    for (const TypeInfo* companion : type.required()) {
        if (!companion) {
            scene().world().log().Error("A companion component of " + type.fullName() +
                                        " is not registered; it is not added");
            continue;
        }
        if (!std::any_of(components_.begin(), components_.end(), [&](const auto& c) {
                const TypeInfo* own = c->type();
                return own && own->IsA(*companion);
            })) {
            // The recursion brings in the companion's own companions too, all attached before the
            // requested component is created.
            AddComponent(*companion);
        }
    }
    std::unique_ptr<Component> component = type.Create();
    Component& added = *component;
    Attach(std::move(component), true);
    return &added;
}

void SceneObject::Attach(std::unique_ptr<Component> component, bool wake) {
    Component& attached = *component;
    attached.owner_ = this;
    attached.Constructed();
    // An object's components are added once, while it is built: its list holds just what they need.
    components_.reserve(components_.size() + 1);
    components_.push_back(std::move(component));
    if (attached.Overrides(Component::kUpdateHook) || attached.Overrides(Component::kLateUpdateHook)) {
        scene_->frameComponentsStale_ = true;
    }
    // The pass covers the whole list, but components already woken and enabled are passed over by
    // their flags.
    if (wake && activeInHierarchy()) {
        WakeComponents();
    }
}

void SceneObject::WakeComponents() {
    for (size_t i = 0; i < components_.size(); ++i) {
        Component& component = *components_[i];
        if (component.destroyRequested_) {
            continue;
        }
        if (!component.woken_) {
            // Set before the call: if Wake adds a component to this object, the nested pass must
            // not wake this one again.
            component.woken_ = true;
            component.Wake();
        }
        // Wake may have deactivated the object, so its state is read again here.
        if (component.enabled_ && !component.enableCalled_ && activeInHierarchy()) {
            component.enableCalled_ = true;
            component.OnEnable();
            if (!component.started_) {
                scene_->QueueStart(component);
            }
        }
    }
}

// Leaves woken_ set, so a later activation calls OnEnable but not Wake.
void SceneObject::DisableComponents() {
    for (size_t i = 0; i < components_.size(); ++i) {
        Component& component = *components_[i];
        scene_->scheduler().StopRoutinesOf(component);
        if (component.enableCalled_) {
            component.enableCalled_ = false;
            component.OnDisable();
        }
    }
}

void SceneObject::FinishComponent(Component& component) {
    scene_->scheduler().StopRoutinesOf(component);
    scene_->scheduler().CancelInvokes(component, {});
    if (component.enableCalled_) {
        component.enableCalled_ = false;
        component.OnDisable();
    }
    if (component.woken_) {
        component.woken_ = false;
        component.OnDestroy();
    }
}

void SceneObject::DestroyComponentNow(Component& component) {
    FinishComponent(component);
    // Erasing frees the component, so the reference passed in is dead afterwards.
    std::erase_if(components_, [&](const auto& owned) { return owned.get() == &component; });
}

}  // namespace engine
