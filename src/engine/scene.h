// A loaded scene: owns its objects in creation order, their routines, physics and navigation.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/prefab.h"
#include "engine/scene_object.h"
#include "engine/scheduler.h"

namespace engine {

class Navigation;
class PhysicsScene;
class StateHash;
class World;
struct Placement;

class Scene {
public:
    Scene(World& world, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    World& world() const { return *world_; }
    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    void SetBuildIndex(int index) { buildIndex_ = index; }

    // A new active object at the origin, under `parent` if one is given.
    SceneObject& Create(std::string name = "GameObject", Node* parent = nullptr);
    // Builds a copy of the prefab; its components wake as a loaded scene's do. Null (and one error line)
    // when the prefab does not load, or when it is asked for while its own instantiation is under way:
    // while it builds and wakes, and while the components it built start in the frame it was built.
    SceneObject* Instantiate(const Prefab& prefab);
    SceneObject* Instantiate(const Prefab& prefab, glm::vec3 position, glm::quat rotation,
                             Node* parent = nullptr);

    // Destroyed at the end of this frame (or after `delay` seconds of game time), with its children.
    void Destroy(SceneObject& object, float delay = 0);
    void Destroy(Component& component);

    // Searches over active objects, in creation order. A search by tag visits only the objects that carry
    // it (kept in an index as tags change), so it costs what it finds, not the size of the scene.
    SceneObject* Find(std::string_view name) const;
    SceneObject* FindWithTag(std::string_view tag) const;
    void FindObjectsWithTag(std::string_view tag, std::vector<SceneObject*>& out) const;
    template <class T>
    T* FindObjectOfType() const {
        for (const auto& object : objects_) {
            if (object->activeInHierarchy() && !object->destroyRequested()) {
                if (T* found = object->GetComponent<T>()) {
                    return found;
                }
            }
        }
        return nullptr;
    }
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out) const {
        for (const auto& object : objects_) {
            if (object->activeInHierarchy() && !object->destroyRequested()) {
                object->GetComponents(out);
            }
        }
    }

    const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }
    // Counts tag changes and deleted objects: a list of tagged objects checked at one count is still right
    // while the count stands.
    uint64_t tagChanges() const { return tagChanges_; }
    // Calls `visit` on every node moved, turned, scaled or re-parented since the last call, each once, and
    // forgets them; a node's descendants moved with it but are listed only if they changed themselves.
    template <class Visit>
    void DrainMovedNodes(Visit visit) {
        for (const Ref<Node>& ref : movedNodes_) {
            if (Node* node = ref.get()) {
                node->moved_ = false;
                visit(*node);
            }
        }
        movedNodes_.clear();
    }
    Scheduler& scheduler() { return scheduler_; }
    PhysicsScene& physics() { return *physics_; }
    Navigation& navigation() { return *navigation_; }

    // Steps of a frame, called by the world in its fixed order.
    void RunPendingStarts();
    void RunUpdates();
    void RunLateUpdates();
    void RunDestroys();
    void DrawGizmos(Gizmos& gizmos) const;
    // Every object in creation order: name, activity, world placement, then its components' own state.
    void AddToStateHash(StateHash& hash) const;

private:
    friend class Component;
    friend class Node;
    friend class SceneObject;
    friend class SceneLoader;

    SceneObject& Adopt(std::unique_ptr<SceneObject> object, Node* parent);
    SceneObject* Spawn(const Prefab& prefab, const Placement* placement);
    // Records that the prefab now under instantiation built these objects.
    void MarkSpawned(const std::vector<SceneObject*>& objects);
    // The instantiation whose components start in this frame that built `object`, or null.
    std::shared_ptr<const PrefabLineage> SpawnedNow(const SceneObject& object) const;
    // The scene's one copy of a name its objects carry, held as long as one object carries it.
    const std::string& HoldName(std::string name);
    void ReleaseName(const std::string& name);
    // Lets go of what the scene keeps about an object being deleted: its name, its lineage.
    void Forget(const SceneObject& object);
    void QueueStart(Component& component) { pendingStarts_.push_back(component); }
    void NoteMoved(Node& node) { movedNodes_.push_back(node); }
    // Moves the object from the index of its previous tag to that of `tag`; returns the scene's copy of
    // the tag's text, which the object keeps.
    const std::string& Retag(SceneObject& object, std::string_view previous, std::string tag);
    static const std::string& UntaggedText();
    // Calls `visit` on each active, not destroyed object tagged `tag`, in creation order, until it returns
    // false.
    template <class Visit>
    void VisitTagged(std::string_view tag, Visit visit) const;
    void MarkForDestroy(SceneObject& object);
    void DestroyNow(SceneObject& object);
    // Lists again the components the frame's Update and LateUpdate walks visit, when objects or components
    // went or a component with a frame hook came.
    void RefreshFrameComponents();
    template <class Call>
    void ForEachHooked(Component::FrameHook hook, Call call);

    World* world_;
    std::string name_;
    int buildIndex_ = -1;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    // The components that override Update, and those that override LateUpdate, in the order of their
    // objects' creation and then of their own: a walk reads them in a row, not each object's list. Only
    // rebuilt at the start of a walk, so a walk never sees its list change.
    std::vector<Component*> updateComponents_;
    std::vector<Component*> lateUpdateComponents_;
    bool frameComponentsStale_ = false;
    std::vector<Ref<Component>> pendingStarts_;
    std::vector<Ref<Component>> startBatch_;
    std::vector<Ref<Node>> movedNodes_;
    // The objects of each tag but "Untagged", in creation order; an entry of an object since destroyed reads
    // null until the next destroy pass drops it.
    struct TaggedEntry {
        uint64_t sequence;
        Ref<SceneObject> object;
    };
    struct TextHash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    std::unordered_map<std::string, std::vector<TaggedEntry>, TextHash, std::equal_to<>> tagged_;
    // Each name the objects carry, with how many carry it.
    std::unordered_map<std::string, size_t, TextHash, std::equal_to<>> names_;
    // The objects prefab instantiations built in frame spawnedFrame_, with their lineage.
    std::unordered_map<const SceneObject*, std::shared_ptr<const PrefabLineage>> spawned_;
    uint64_t spawnedFrame_ = 0;
    uint64_t nextSequence_ = 0;
    uint64_t tagChanges_ = 0;
    struct TimedDestroy {
        Ref<SceneObject> object;
        double gameTime;
    };
    std::vector<TimedDestroy> timedDestroys_;
    std::vector<Ref<Component>> componentDestroys_;
    bool destroyPending_ = false;
    std::shared_ptr<const PrefabLineage> spawning_;
    std::vector<std::string> reportedCycles_;
    Scheduler scheduler_;
    std::unique_ptr<PhysicsScene> physics_;
    std::unique_ptr<Navigation> navigation_;
};

}  // namespace engine
