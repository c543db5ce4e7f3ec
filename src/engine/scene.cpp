/*
 * Keeps a scene's objects in creation order, builds prefab copies into it, and starts, updates and
 * destroys their components. Creation goes through Adopt, which gives each object the sequence
 * number that also orders the tag index. Destroy calls only mark or queue; RunDestroys does the
 * work later, so marked objects stay in the list meanwhile and the searches skip them. The update
 * passes walk cached component lists that are rebuilt once marked stale. The prefab lineage in
 * spawning_ links Spawn, MarkSpawned and RunPendingStarts, so that a prefab instantiating itself
 * is refused even when it does so from a Start.
 */
#include "engine/scene.h"

#include <algorithm>
#include <filesystem>

#include "engine/nav/navigation.h"
#include "engine/physics/physics_scene.h"
#include "engine/scene_loader.h"
#include "engine/state_hash.h"
#include "engine/world.h"

namespace engine {

Scene::Scene(World& world, std::string name)
    : world_(&world),
      name_(std::move(name)),
      physics_(std::make_unique<PhysicsScene>(*this)),
      navigation_(std::make_unique<Navigation>(*this)) {}

Scene::~Scene() {
    // Components hear of the end of the scene as of their own destruction, while everything is still there.
    for (const auto& object : objects_) {
        // All objects are marked before the first component is finished, so Find and the tag
        // searches return nothing during the teardown, whichever object's turn it is.
        object->destroyRequested_ = true;
    }
    for (const auto& object : objects_) {
        DestroyNow(*object);
    }
    objects_.clear();
}

SceneObject& Scene::Create(std::string name, Node* parent) {
    return Adopt(
        std::unique_ptr<SceneObject>(new (detail::PoolOf<SceneObject>()) SceneObject(*this, std::move(name))),
        parent);
}

SceneObject& Scene::Adopt(std::unique_ptr<SceneObject> object, Node* parent) {
    // Taken before the move below, which leaves `object` empty.
    SceneObject& adopted = *object;
    // Numbers only grow and objects are appended, so objects_ is in ascending sequence; Retag
    // orders its lists by the same number.
    adopted.sequence_ = nextSequence_++;
    objects_.push_back(std::move(object));
    if (parent) {
        adopted.node().SetParent(parent, false);
    }
    return adopted;
}

SceneObject* Scene::Instantiate(const Prefab& prefab) {
    return Spawn(prefab, nullptr);
}

SceneObject* Scene::Instantiate(const Prefab& prefab, glm::vec3 position, glm::quat rotation, Node* parent) {
    const Placement placement{position, rotation, parent};
    return Spawn(prefab, &placement);
}

// Returns null both for a refused cycle and for a failed load. If A's instantiation leads to B's
// and that one asks for A again, the lineage is B with outer A, Contains finds A, and the third
// copy is not built.
SceneObject* Scene::Spawn(const Prefab& prefab, const Placement* placement) {
    // Normalised so that two spellings of one file compare equal: "props/../guard.json" becomes
    // "guard.json". This works on the text alone, without touching the disk.
    const std::string path = std::filesystem::path(prefab.path).lexically_normal().string();
    if (spawning_ && spawning_->Contains(path)) {
        // Each path is reported once per scene; later refusals of it return null silently.
        if (std::find(reportedCycles_.begin(), reportedCycles_.end(), path) == reportedCycles_.end()) {
            reportedCycles_.push_back(path);
            world_->log().Error("Prefab " + prefab.path +
                                " is instantiated again while its own instantiation "
                                "is under way (" +
                                spawning_->Text() + " → " + path + "); such copies are not built");
        }
        return nullptr;
    }
    std::shared_ptr<const PrefabLineage> outer = std::move(spawning_);
    // The new link shares ownership of the outer one, so lineages stored by MarkSpawned outlive
    // this call.
    spawning_ = std::make_shared<const PrefabLineage>(PrefabLineage{path, outer});
    SceneObject* root = nullptr;
    const Status status = SceneLoader::Instantiate(
        *this, prefab, root, placement ? std::optional<Placement>(*placement) : std::nullopt);
    // Restored before the status is looked at, so a failed load does not leave its prefab on the
    // lineage and block later copies.
    spawning_ = std::move(outer);
    if (!status.ok()) {
        world_->log().Error(status.message());
        return nullptr;
    }
    return root;
}

// Records the current lineage for the objects, so it has to run while spawning_ still holds the
// instantiation they belong to.
void Scene::MarkSpawned(const std::vector<SceneObject*>& objects) {
    if (const uint64_t frame = world_->time().frameCount; frame != spawnedFrame_) {
        spawned_.clear();  // only a frame's own starts ask
        spawnedFrame_ = frame;
    }
    for (SceneObject* object : objects) {
        spawned_[object] = spawning_;
    }
}

std::shared_ptr<const PrefabLineage> Scene::SpawnedNow(const SceneObject& object) const {
    // MarkSpawned clears old entries only when it is next called, so the map may still hold those
    // of an earlier frame; the frame check keeps them from being used.
    if (spawned_.empty() || spawnedFrame_ != world_->time().frameCount) {
        return nullptr;
    }
    const auto found = spawned_.find(&object);
    return found != spawned_.end() ? found->second : nullptr;
}

// Counts the holders of each distinct name. The result refers to the map's own key and is good
// until the last holder releases it: with two holders of "Crate", the first release leaves 1 and
// the second erases the text.
const std::string& Scene::HoldName(std::string name) {
    auto& [text, holders] = *names_.try_emplace(std::move(name), 0).first;
    ++holders;
    return text;
}

void Scene::ReleaseName(const std::string& name) {
    if (const auto held = names_.find(name); held != names_.end() && --held->second == 0) {
        names_.erase(held);
    }
}

void Scene::Forget(const SceneObject& object) {
    ReleaseName(object.name());
    if (!spawned_.empty()) {
        // The map is keyed by address, so an entry left behind could give its lineage to a new
        // object placed at the same address in the same frame.
        spawned_.erase(&object);
    }
}

bool PrefabLineage::Contains(const std::string& prefabPath) const {
    for (const PrefabLineage* link = this; link; link = link->outer.get()) {
        if (link->path == prefabPath) {
            return true;
        }
    }
    return false;
}

// The outermost prefab comes first: B instantiated by A reads "A → B".
std::string PrefabLineage::Text() const {
    return outer ? outer->Text() + " → " + path : path;
}

void Scene::Destroy(SceneObject& object, float delay) {
    if (delay > 0) {
        // The deadline is in game time: a delay of 2 at time 10 falls due at 12. Until RunDestroys
        // finds it due, the object is not marked and takes part as usual.
        timedDestroys_.push_back({object, world_->time().gameTime + delay});
    } else {
        MarkForDestroy(object);
    }
}

void Scene::Destroy(Component& component) {
    // The flag keeps a component from being queued twice.
    if (!component.destroyRequested_) {
        component.destroyRequested_ = true;
        componentDestroys_.push_back(component);
        destroyPending_ = true;
    }
}

// Marks the whole subtree at once, so children drop out of searches together with their parent.
// Marking an object again changes nothing.
void Scene::MarkForDestroy(SceneObject& object) {
    object.destroyRequested_ = true;
    destroyPending_ = true;
    for (Node* child : object.node().children()) {
        MarkForDestroy(child->object());
    }
}

SceneObject* Scene::Find(std::string_view name) const {
    for (const auto& object : objects_) {
        if (object->name() == name && object->activeInHierarchy() && !object->destroyRequested()) {
            return object.get();
        }
    }
    return nullptr;
}

SceneObject* Scene::FindWithTag(std::string_view tag) const {
    SceneObject* found = nullptr;
    VisitTagged(tag, [&found](SceneObject& object) {
        found = &object;
        return false;
    });
    return found;
}

void Scene::FindObjectsWithTag(std::string_view tag, std::vector<SceneObject*>& out) const {
    VisitTagged(tag, [&out](SceneObject& object) {
        out.push_back(&object);
        return true;
    });
}

// Visits active, unmarked objects in creation order until `visit` returns false. Untagged objects
// are not in the index, so asking for them scans the whole scene.
template <class Visit>
void Scene::VisitTagged(std::string_view tag, Visit visit) const {
    const auto searchable = [](const SceneObject& object) {
        return object.activeInHierarchy() && !object.destroyRequested();
    };
    if (tag == SceneObject::kUntagged) {
        for (const auto& object : objects_) {
            if (object->CompareTag(tag) && searchable(*object) && !visit(*object)) {
                return;
            }
        }
        return;
    }
    const auto list = tagged_.find(tag);
    if (list == tagged_.end()) {
        return;
    }
    for (const TaggedEntry& entry : list->second) {
        // Null for an object that is gone but whose entry RunDestroys has not yet removed.
        SceneObject* object = entry.object.get();
        if (object && searchable(*object) && !visit(*object)) {
            return;
        }
    }
}

const std::string& Scene::UntaggedText() {
    static const std::string untagged(SceneObject::kUntagged);
    return untagged;
}

// Moves the object from the list of its previous tag to that of the new one and returns a lasting
// text for the tag. `previous` must be the tag it is indexed under, or the old entry stays behind.
const std::string& Scene::Retag(SceneObject& object, std::string_view previous, std::string tag) {
    ++tagChanges_;
    if (previous != SceneObject::kUntagged) {
        if (const auto list = tagged_.find(previous); list != tagged_.end()) {
            std::erase_if(list->second,
                          [&object](const TaggedEntry& entry) { return entry.object == &object; });
        }
    }
    if (tag == SceneObject::kUntagged) {
        return UntaggedText();
    }
    // The index's keys stay where they are while the scene lasts (its lists are emptied, never erased).
    auto& [text, list] = *tagged_.try_emplace(std::move(tag)).first;
    // The list is sorted by sequence, which this binary search needs and the insertion keeps: with
    // 2, 5 and 9 in it, object 7 goes before 9. A retagged object thus takes its place by age, not
    // by when it was tagged.
    const auto place = std::partition_point(list.begin(), list.end(), [&object](const TaggedEntry& entry) {
        return entry.sequence < object.sequence_;
    });
    list.insert(place, {object.sequence_, object});
    return text;
}

namespace {
// The most room, in entries, that RunPendingStarts keeps between calls; clear() alone would never
// give any back.
constexpr size_t kStartsKept = 256;
}

void Scene::RunPendingStarts() {
    // Components that become ready while starting (added in a Start) start in the same pass.
    while (!pendingStarts_.empty()) {
        // Components queued by a Start land in the other vector, so the batch being walked does
        // not change. The swap relies on startBatch_ being empty, which the clear() below ensures.
        startBatch_.swap(pendingStarts_);
        for (const Ref<Component>& ref : startBatch_) {
            Component* component = ref.get();
            // An entry that fails a condition is dropped with the batch, not kept for a later
            // pass.
            if (component && !component->started_ && component->enableCalled_ &&
                !component->destroyRequested_) {
                // Set before the call, so a second entry for the same component cannot start it
                // again.
                component->started_ = true;
                // A prefab's components starting in the frame it was built still belong to its instantiation.
                spawning_ = SpawnedNow(component->object());
                component->Start();
                spawning_ = nullptr;
            }
        }
        startBatch_.clear();
    }
    // A scene's first frame starts every component it was built with; that list's room is not kept for the
    // few that start in later frames.
    if (startBatch_.capacity() > kStartsKept) {
        std::vector<Ref<Component>>().swap(startBatch_);
    }
}

void Scene::RefreshFrameComponents() {
    if (!frameComponentsStale_) {
        return;
    }
    // The lists hold plain pointers, so whatever removes components must set this flag again
    // before the next pass.
    frameComponentsStale_ = false;
    updateComponents_.clear();
    lateUpdateComponents_.clear();
    for (const auto& object : objects_) {
        for (const auto& component : object->components()) {
            if (component->Overrides(Component::kUpdateHook)) {
                updateComponents_.push_back(component.get());
            }
            if (component->Overrides(Component::kLateUpdateHook)) {
                lateUpdateComponents_.push_back(component.get());
            }
        }
    }
}

// Calls every running component of the hook's list whose object is active. An object found destroyed when
// its first component comes up is passed whole; one that a component deactivates is left at once.
template <class Call>
void Scene::ForEachHooked(Component::FrameHook hook, Call call) {
    RefreshFrameComponents();
    const std::vector<Component*>& hooked =
        hook == Component::kUpdateHook ? updateComponents_ : lateUpdateComponents_;
    const SceneObject* current = nullptr;
    bool passed = false;
    for (Component* component : hooked) {
        const SceneObject& object = component->object();
        if (&object != current) {
            current = &object;
            // Read once per object. If the first of two components destroys its own object in
            // Update, the second is still called in this pass; if it deactivates the object, the
            // second is skipped, as that is checked for each component.
            passed = object.destroyRequested();
        }
        if (!passed && object.activeInHierarchy() && component->isRunning()) {
            call(*component);
        }
    }
}

void Scene::RunUpdates() {
    ForEachHooked(Component::kUpdateHook, [](Component& component) { component.Update(); });
}

void Scene::RunLateUpdates() {
    ForEachHooked(Component::kLateUpdateHook, [](Component& component) { component.LateUpdate(); });
}

void Scene::DrawGizmos(Gizmos& gizmos) const {
    for (const auto& object : objects_) {
        if (object->destroyRequested()) {
            continue;
        }
        for (size_t i = 0; i < object->components().size() && object->activeInHierarchy(); ++i) {
            if (const Component& component = *object->components()[i]; component.isRunning()) {
                component.DrawGizmos(gizmos);
            }
        }
    }
}

// Objects awaiting destruction count too, with their mark. Changing the order or choice of values
// changes the hash, so it no longer compares with hashes taken before.
void Scene::AddToStateHash(StateHash& hash) const {
    hash.Add(objects_.size());
    for (const auto& object : objects_) {
        hash.Add(object->name());
        hash.Add(object->activeInHierarchy());
        hash.Add(object->destroyRequested());
        hash.Add(object->node().position());
        hash.Add(object->node().rotation());
        for (const auto& component : object->components()) {
            if (component->InStateHash()) {
                hash.Add(component->enabled());
                component->AddToStateHash(hash);
            }
        }
    }
}

void Scene::RunDestroys() {
    const double now = world_->time().gameTime;
    std::erase_if(timedDestroys_, [&](const TimedDestroy& timed) {
        // The tolerance absorbs rounding in the summed game time: a deadline of 12 is due at
        // 11.9999999999 instead of one frame later.
        if (timed.gameTime > now + 1e-9) {
            return false;
        }
        if (SceneObject* object = timed.object.get()) {
            MarkForDestroy(*object);
        }
        return true;
    });
    // Tested after the timed pass, because MarkForDestroy sets the flag there and those objects go
    // in this same call.
    if (!destroyPending_) {
        return;
    }
    destroyPending_ = false;
    for (const Ref<Component>& ref : componentDestroys_) {
        // Components of a marked object are left to DestroyNow below, which finishes all of that
        // object's components.
        if (Component* component = ref.get(); component && !component->object().destroyRequested()) {
            component->object().DestroyComponentNow(*component);
        }
    }
    componentDestroys_.clear();
    for (const auto& object : objects_) {
        if (object->destroyRequested()) {
            DestroyNow(*object);
        }
    }
    std::erase_if(objects_, [](const auto& object) { return object->destroyRequested(); });
    // The cached update lists may still point at components freed above.
    frameComponentsStale_ = true;
    for (auto& [tag, list] : tagged_) {
        // Runs after the objects are freed, when references to them read as null. Emptied lists
        // keep their keys, since Retag has handed out references to them.
        std::erase_if(list, [](const TaggedEntry& entry) { return !entry.object; });
    }
}

// Finishes the components but leaves the object itself in objects_; the caller removes it
// afterwards.
void Scene::DestroyNow(SceneObject& object) {
    for (size_t i = 0; i < object.components().size(); ++i) {
        Component& component = *object.components()[i];
        object.FinishComponent(component);
    }
}

}  // namespace engine
