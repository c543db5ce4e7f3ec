// The cached list of scene nodes whose objects carry given tags (by default the player), refreshed at one
// chosen moment so that states and triggers can search it every frame without a scene-wide tag search.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/field_codec_fwd.h"
#include "engine/field_shape.h"
#include "engine/ref.h"

namespace engine {
class Node;
class Scene;
class SceneObject;
}  // namespace engine

namespace Mindrel {

// When a finder refreshes: when its owner wakes, on every state switch (or initialisation of its state or
// trigger), or at every per-frame refresh call.
enum class CachePoint { AtWake, StateChanged, EveryFrame };

// What a frame's refresh test and searches read comes first: the cache point, whether the cached nodes are
// known right, and the nodes; the tags after them.
class TaggedObjectFinder {
public:
    TaggedObjectFinder() = default;
    virtual ~TaggedObjectFinder() = default;
    TaggedObjectFinder(const TaggedObjectFinder&) = default;
    TaggedObjectFinder& operator=(const TaggedObjectFinder&) = default;

    CachePoint cachePoint = CachePoint::AtWake;
    bool useCustomTags = false;

private:
    bool checked_ = false;
    engine::Scene* scene_ = nullptr;
    uint64_t checkedAt_ = 0;  // the scene's tag-change count when the cached nodes were last known right
    std::vector<engine::Ref<engine::Node>> taggedTransforms;

public:
    std::vector<std::string> tags{"Player"};

    // Refreshes the cache when `potentialCachePoint` is this finder's cachePoint; otherwise does nothing.
    virtual void CacheTransforms(CachePoint potentialCachePoint);
    // Refreshes at once.
    void CacheTransforms();
    // The cached nodes without those destroyed or re-tagged since the refresh (checked again only after the
    // scene saw a tag change or a deletion). The array is the finder's own and is reused between refreshes:
    // read it, do not keep it across frames.
    const std::vector<engine::Ref<engine::Node>>& GetTransforms();

    // The scene whose objects are searched; the component that makes a finder binds it.
    void BindScene(engine::Scene& scene) { scene_ = &scene; }
    engine::Scene* scene() const { return scene_; }

protected:
    // Appends every active object of the scene with that tag, in the engine's order.
    virtual void GetObjectsWithTag(std::string_view tag, std::vector<engine::SceneObject*>& out) const;

private:
    bool HasSearchedTag(const engine::Node& node) const;
    void MarkChecked();
};

using TaggedObjectFinderPtr = std::shared_ptr<TaggedObjectFinder>;

void RegisterTaggedObjectFinderTypes();

}  // namespace Mindrel

// In scene files a finder field is a record of the finder's settings, written into the finder the
// component made for itself (so a derived finder class keeps its class).
template <>
struct engine::FieldCodec<Mindrel::TaggedObjectFinderPtr, void> {
    static void Read(const engine::FieldReader& reader, Mindrel::TaggedObjectFinderPtr& out);
    static engine::FieldShape Shape() {
        return engine::FieldShape(engine::FieldShape::Kind::Record, typeid(Mindrel::TaggedObjectFinder));
    }
};
