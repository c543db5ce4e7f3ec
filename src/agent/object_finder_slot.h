// The finder field of the brain, a state or a trigger: the finder it makes for itself at construction,
// bound to its scene, and the rule by which a state or trigger keeps that finder or takes its owner's.
#pragma once

#include "agent/tagged_object_finder.h"

namespace engine {
class Scene;
}

namespace Mindrel {

class ObjectFinderSlot {
public:
    ObjectFinderSlot() = default;
    ObjectFinderSlot& operator=(TaggedObjectFinderPtr finder);

    // Holds the finder a CreateObjectFinder() override made (a default finder when it made none), bound to
    // the scene.
    void Make(TaggedObjectFinderPtr made, engine::Scene& scene);
    // Binds the finder again (a scene file may have given it settings of its own) and refreshes it at
    // AtWake.
    void Wake(engine::Scene& scene);
    // A state's or trigger's finder at its initialisation. One that owns its finder (`owns` set, or its own
    // finder with custom tags; `owns` is then set) keeps it; one that does not takes `handed`, its owner's
    // finder, for as long as it is handed that one. True when the own finder was kept.
    bool Adopt(const TaggedObjectFinderPtr& handed, bool& owns);

    TaggedObjectFinder* get() const { return finder_.get(); }
    TaggedObjectFinder* operator->() const { return finder_.get(); }
    TaggedObjectFinder& operator*() const { return *finder_; }
    explicit operator bool() const { return finder_ != nullptr; }
    operator const TaggedObjectFinderPtr&() const { return finder_; }

    friend bool operator==(const ObjectFinderSlot& a, const ObjectFinderSlot& b) {
        return a.finder_ == b.finder_;
    }
    friend bool operator==(const ObjectFinderSlot& a, const TaggedObjectFinderPtr& b) {
        return a.finder_ == b;
    }

private:
    friend struct engine::FieldCodec<ObjectFinderSlot, void>;

    TaggedObjectFinderPtr finder_;
    bool handedOne_ = false;  // finder_ is an owner's finder, not this slot's own
};

}  // namespace Mindrel

// In scene files the slot is its finder's record of settings.
template <>
struct engine::FieldCodec<Mindrel::ObjectFinderSlot, void> {
    static void Read(const engine::FieldReader& reader, Mindrel::ObjectFinderSlot& out);
};
