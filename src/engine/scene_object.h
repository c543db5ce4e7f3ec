// A thing in a scene: a name, a tag, a layer, an active flag, one node and the components it owns.
#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/component.h"
#include "engine/node.h"
#include "engine/prefab.h"

namespace engine {

class Scene;
class TypeInfo;
class World;

// A component class may name companions that adding it adds first: `using RequiredComponents =
// std::tuple<AIAnimationStates>;`.
template <class T>
concept HasRequiredComponents = requires {
    typename T::RequiredComponents;
};

class SceneObject : public Tracked {
public:
    // The tag of an object nobody tagged; such objects are not in the scene's tag index.
    static constexpr std::string_view kUntagged = "Untagged";

    SceneObject(Scene& scene, std::string name);
    ~SceneObject();

    const std::string& name() const { return *name_; }
    void SetName(std::string name);
    const std::string& tag() const { return *tag_; }
    // Kept in its scene's tag index, so that a search by tag visits only the objects that carry it.
    void SetTag(std::string tag);
    bool CompareTag(std::string_view tag) const { return *tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer);
    bool navigationStatic() const { return navigationStatic_; }
    void SetNavigationStatic(bool navigationStatic) { navigationStatic_ = navigationStatic; }

    bool activeSelf() const { return active_; }
    // Active itself and under active parents (kept up to date by SetActive and re-parenting).
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Activating wakes and enables the components of this object and its children that become active;
    // deactivating disables them and stops their routines.
    void SetActive(bool active);

    Node& node() { return node_; }
    const Node& node() const { return node_; }
    Scene& scene() const { return *scene_; }
    World& world() const;
    bool destroyRequested() const { return destroyRequested_; }

    template <std::derived_from<Component> T>
    T& AddComponent() {
        if constexpr (HasRequiredComponents<T>) {
            AddRequired(static_cast<typename T::RequiredComponents*>(nullptr));
        }
        auto component = MakeComponent<T>();
        T& added = *component;
        Attach(std::move(component), true);
        return added;
    }
    // Adds a component of a registered type (with its required companions); null for a type without factory.
    Component* AddComponent(const TypeInfo& type);

    template <class T>
    T* GetComponent() const {
        for (const auto& component : components_) {
            if (auto* match = dynamic_cast<T*>(component.get()); match && !component->destroyRequested_) {
                return match;
            }
        }
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& component : components_) {
            if (auto* match = dynamic_cast<T*>(component.get()); match && !component->destroyRequested_) {
                out.push_back(match);
            }
        }
    }
    // This object first, then its descendants depth first; inactive ones only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) {
            return nullptr;
        }
        if (T* found = GetComponent<T>()) {
            return found;
        }
        for (const Node* child : node_.children()) {
            if (T* found = child->object().template GetComponentInChildren<T>(includeInactive)) {
                return found;
            }
        }
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) {
            return;
        }
        GetComponents(out);
        for (const Node* child : node_.children()) {
            child->object().template GetComponentsInChildren<T>(out, includeInactive);
        }
    }
    // This object first, then its ancestors.
    template <class T>
    T* GetComponentInParent() const {
        for (const Node* node = &node_; node; node = node->parent()) {
            if (T* found = node->object().template GetComponent<T>()) {
                return found;
            }
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Node;
    friend class Scene;
    friend class SceneLoader;

    template <class... Companions>
    void AddRequired(std::tuple<Companions...>*) {
        ((GetComponent<Companions>() ? void() : void(AddComponent<Companions>())), ...);
    }
    // Takes ownership; with `wake` and an active object the component wakes and is enabled at once.
    void Attach(std::unique_ptr<Component> component, bool wake);
    void WakeComponents();
    // Ends a component's life: routines stopped, OnDisable if it was enabled, OnDestroy if it woke.
    void FinishComponent(Component& component);
    void DestroyComponentNow(Component& component);
    void DisableComponents();
    void PropagateActivation(bool becameActive);
    // Recomputes the cached activeInHierarchy of this object and its descendants.
    void RefreshActiveInHierarchy();

    // What the frame's walk reads comes first, next to the handle a Ref checks, then the node, whose world
    // placement is its own first line. The name and the tag are the scene's copies of their text.
    Scene* scene_;
    std::vector<std::unique_ptr<Component>> components_;
    int layer_ = 0;
    bool active_ = true;
    bool activeInHierarchy_ = true;
    bool navigationStatic_ = false;
    bool destroyRequested_ = false;
    uint64_t sequence_ = 0;  // its place in its scene's creation order
    Node node_;
    const std::string* name_;
    const std::string* tag_;  // a key of the scene's tag index, or kUntagged's text
};

}  // namespace engine
