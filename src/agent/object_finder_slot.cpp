#include "agent/object_finder_slot.h"

#include <utility>

#include "agent/ai_component.h"
#include "engine/scene_object.h"

namespace Mindrel {

namespace {

TaggedObjectFinderPtr Bound(TaggedObjectFinderPtr finder, engine::Scene& scene) {
    if (!finder) {
        finder = std::make_shared<TaggedObjectFinder>();
    }
    finder->BindScene(scene);
    return finder;
}

}  // namespace

ObjectFinderSlot& ObjectFinderSlot::operator=(TaggedObjectFinderPtr finder) {
    finder_ = std::move(finder);
    toMake_ = false;  // the finder given, even none, is the slot's from now on
    handedOne_ = false;
    return *this;
}

void ObjectFinderSlot::MakeWhenNeeded(AIComponent& owner) {
    owner_ = owner;
    toMake_ = true;
}

void ObjectFinderSlot::Make(TaggedObjectFinderPtr made, engine::Scene& scene) {
    finder_ = Bound(std::move(made), scene);
    handedOne_ = false;
}

const TaggedObjectFinderPtr& ObjectFinderSlot::MadeNow() const {
    if (AIComponent* owner = owner_.get()) {
        toMake_ = false;
        finder_ = Bound(owner->CreateObjectFinder(), owner->scene());
        if (woken_) {
            finder_->CacheTransforms(CachePoint::AtWake);
        }
    }
    return finder_;
}

void ObjectFinderSlot::Wake(engine::Scene& scene) {
    woken_ = true;
    if (!finder_ && toMake_) {
        return;  // made when first needed
    }
    finder_ = Bound(std::move(finder_), scene);
    finder_->CacheTransforms(CachePoint::AtWake);
}

bool ObjectFinderSlot::Adopt(const TaggedObjectFinderPtr& handed, bool& owns) {
    // Once an owner's finder is held, its custom tags are the owner's, not a reason to keep it as our own.
    if (!handedOne_ && get() && (owns || finder_->useCustomTags)) {
        owns = true;
        return true;
    }
    if (handed) {
        finder_ = handed;
        handedOne_ = true;
    }
    return false;
}

}  // namespace Mindrel

void engine::FieldCodec<Mindrel::ObjectFinderSlot, void>::Read(const engine::FieldReader& reader,
                                                               Mindrel::ObjectFinderSlot& out) {
    out.Held();  // settings go into the finder the owner's class makes
    engine::FieldCodec<Mindrel::TaggedObjectFinderPtr, void>::Read(reader, out.finder_);
}
