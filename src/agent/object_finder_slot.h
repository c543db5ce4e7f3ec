// The finder field of the brain, a state or a trigger: the finder it makes for itself, bound to its scene,
// and the rule by which a state or trigger keeps that finder or takes its owner's.
#pragma once

#include "agent/tagged_object_finder.h"
#include "engine/ref.h"

namespace engine {
class Scene;
}

namespace Mindrel {

class AIComponent;

class ObjectFinderSlot {
public:
    ObjectFinderSlot() = default;
    // Sets the slot's own finder; null leaves it without one.
    ObjectFinderSlot& operator=(TaggedObjectFinderPtr finder);

    // Holds the finder a CreateObjectFinder() override made (a default finder when it made none), bound to
    // the scene.
    void Make(TaggedObjectFinderPtr made, engine::Scene& scene);
    // Leaves the finder to be made by owner.CreateObjectFinder() when first needed: when the slot is read,
    // when scene data gives it settings, or when it is kept at initialisation. Most states and triggers
    // take their owner's finder at once, so their own would only cost memory and a search at waking.
    void MakeWhenNeeded(AIComponent& owner);
    // Binds the finder again (a scene file may have given it settings of its own) and refreshes it at
    // AtWake. A finder made later, after waking, has that refresh when it is made.
    void Wake(engine::Scene& scene);
    // A state's or trigger's finder at its initialisation. One that owns its finder (`owns` set, or its own
    // finder with custom tags; `owns` is then set) keeps it; one that does not takes `handed`, its owner's
    // finder, for as long as it is handed that one. True when the own finder was kept.
    bool Adopt(const TaggedObjectFinderPtr& handed, bool& owns);

    TaggedObjectFinder* get() const { return Held().get(); }
    TaggedObjectFinder* operator->() const { return get(); }
    TaggedObjectFinder& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator const TaggedObjectFinderPtr&() const { return Held(); }

    friend bool operator==(const ObjectFinderSlot& a, const ObjectFinderSlot& b) {
        return a.Held() == b.Held();
    }
    friend bool operator==(const ObjectFinderSlot& a, const TaggedObjectFinderPtr& b) {
        return a.Held() == b;
    }

private:
    friend struct engine::FieldCodec<ObjectFinderSlot, void>;

    // The finder held, made first if it is still to be made.
    const TaggedObjectFinderPtr& Held() const { return finder_ || !toMake_ ? finder_ : MadeNow(); }
    const TaggedObjectFinderPtr& MadeNow() const;

    // Made when first needed; the slot's own finder or the one it was handed.
    mutable TaggedObjectFinderPtr finder_;
    engine::Ref<AIComponent> owner_;  // whose CreateObjectFinder() makes it
    mutable bool toMake_ = false;     // the finder is still to be made
    bool handedOne_ = false;          // finder_ is an owner's finder, not this slot's own
    bool woken_ = false;
};

}  // namespace Mindrel

// In scene files the slot is its finder's record of settings.
template <>
struct engine::FieldCodec<Mindrel::ObjectFinderSlot, void> {
    static void Read(const engine::FieldReader& reader, Mindrel::ObjectFinderSlot& out);
    static engine::FieldShape Shape() {
        return engine::FieldCodec<Mindrel::TaggedObjectFinderPtr, void>::Shape();
    }
};
