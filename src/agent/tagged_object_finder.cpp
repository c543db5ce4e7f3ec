#include "agent/tagged_object_finder.h"

#include <algorithm>

#include "engine/node.h"
#include "engine/registration.h"
#include "engine/scene.h"
#include "engine/scene_object.h"

namespace Mindrel {

void TaggedObjectFinder::CacheTransforms(CachePoint potentialCachePoint) {
    if (potentialCachePoint != cachePoint) {
        return;
    }
    // clear() keeps the arrays' capacity, so a finder refreshed every frame does not allocate. Every
    // finder searches into the one scratch list (a refresh does not start another).
    static std::vector<engine::SceneObject*> found;
    taggedTransforms.clear();
    checked_ = false;
    if (!scene_) {
        return;
    }
    for (const std::string& tag : tags) {
        found.clear();
        GetObjectsWithTag(tag, found);
        for (engine::SceneObject* object : found) {
            taggedTransforms.emplace_back(object->node());
        }
    }
    MarkChecked();
}

void TaggedObjectFinder::CacheTransforms() {
    // Passing the finder's own cachePoint makes the moment test succeed, and the call still goes
    // through an override in a derived class.
    CacheTransforms(cachePoint);
}

const std::vector<engine::Ref<engine::Node>>& TaggedObjectFinder::GetTransforms() {
    if (checked_ && scene_ && scene_->tagChanges() == checkedAt_) {
        return taggedTransforms;  // nothing was re-tagged or deleted since the last look
    }
    // One pass finds whether anything was destroyed or re-tagged; only then is the array rebuilt.
    const auto gone = [this](const engine::Ref<engine::Node>& node) {
        // The null test must come first, as HasSearchedTag reads the node's object.
        return !node || !HasSearchedTag(*node);
    };
    if (std::any_of(taggedTransforms.begin(), taggedTransforms.end(), gone)) {
        std::erase_if(taggedTransforms, gone);
    }
    MarkChecked();
    return taggedTransforms;
}

void TaggedObjectFinder::MarkChecked() {
    // Without a scene the list stays unchecked, so each read scans it again.
    checked_ = scene_ != nullptr;
    checkedAt_ = scene_ ? scene_->tagChanges() : 0;
}

void TaggedObjectFinder::GetObjectsWithTag(std::string_view tag,
                                           std::vector<engine::SceneObject*>& out) const {
    // Needs a bound scene; CacheTransforms returns before calling this when there is none.
    scene_->FindObjectsWithTag(tag, out);
}

bool TaggedObjectFinder::HasSearchedTag(const engine::Node& node) const {
    const std::string& tag = node.object().tag();
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

void RegisterTaggedObjectFinderTypes() {
    engine::RegisterEnum<CachePoint>({{CachePoint::AtWake, "AtWake"},
                                      {CachePoint::StateChanged, "StateChanged"},
                                      {CachePoint::EveryFrame, "EveryFrame"}});
    engine::Register<TaggedObjectFinder>("Mindrel.TaggedObjectFinder")
        .Field("cachePoint", &TaggedObjectFinder::cachePoint,
               "when the list is refreshed: once at waking, at every switch, or every frame")
        .Field("useCustomTags", &TaggedObjectFinder::useCustomTags,
               "the finder keeps its own tags, so its owner does not share another's")
        .Field("tags", &TaggedObjectFinder::tags, "tags searched, in order");
}

}  // namespace Mindrel

void engine::FieldCodec<Mindrel::TaggedObjectFinderPtr, void>::Read(const engine::FieldReader& reader,
                                                                    Mindrel::TaggedObjectFinderPtr& out) {
    if (!out) {
        out = std::make_shared<Mindrel::TaggedObjectFinder>();  // bound to the scene when its owner wakes
    }
    // Written through the pointer into the existing finder, so everyone sharing it sees the new
    // settings. The record is that of the base class, whatever class the finder has.
    engine::ReadRecord(engine::RecordType(typeid(Mindrel::TaggedObjectFinder), reader), out.get(), reader);
}
