/*
 * Ties a component to the engine through its owner, which leads to the node, scene and world, and
 * from the world to the clock, log and random source. Routines and delayed operations go to the
 * scene's scheduler together with this component.
 */
#include "engine/component.h"

#include "engine/faults.h"
#include "engine/scene.h"
#include "engine/type_registry.h"
#include "engine/world.h"

namespace engine {

Node& Component::node() const {
    return owner_->node();
}
Scene& Component::scene() const {
    return owner_->scene();
}
World& Component::world() const {
    return owner_->world();
}
const Clock& Component::time() const {
    return world().time();
}
Log& Component::log() const {
    return world().log();
}
Random& Component::random() const {
    return world().random();
}

const TypeInfo* Component::type() const {
    return Types().Find(std::type_index(typeid(*this)));
}

void Component::SetEnabled(bool enabled) {
    if (enabled == enabled_) {
        return;
    }
    enabled_ = enabled;
    // The flag is already stored, so a component that is inactive or not yet woken remembers the
    // change but gets no callback here.
    if (!owner_ || !owner_->activeInHierarchy() || !woken_) {
        return;
    }
    if (enabled_) {
        // Set before the callback, so that an OnEnable that disables its own component still gets
        // the matching OnDisable.
        enableCalled_ = true;
        OnEnable();
        if (!started_) {
            scene().QueueStart(*this);
        }
    } else if (enableCalled_) {
        enableCalled_ = false;
        OnDisable();
    }
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && owner_ && owner_->activeInHierarchy();
}

RoutineId Component::StartRoutine(Routine routine) {
    // Tests the object and not enabled_, so a disabled component on an active object can still
    // start routines.
    if (!owner_->activeInHierarchy()) {
        ReportFault(*this, "a routine cannot start while the object is inactive");
        return 0;
    }
    return scene().scheduler().Start(*this, std::move(routine), time());
}

void Component::StopRoutine(RoutineId id) {
    scene().scheduler().Stop(id);
}
void Component::StopAllRoutines() {
    scene().scheduler().StopRoutinesOf(*this);
}

void Component::Invoke(std::string_view operation, float delay) {
    const TypeInfo* info = type();
    // A null type ends in the same fault as an unknown operation name.
    const OperationInfo* found = info ? info->FindOperation(operation) : nullptr;
    if (!found) {
        ReportFault(*this, "no operation " + std::string(operation) + " to invoke");
        return;
    }
    scene().scheduler().Invoke(*this, *found, delay, time());
}

void Component::CancelInvoke(std::string_view operation) {
    scene().scheduler().CancelInvokes(*this, operation);
}

bool Component::IsInvoking(std::string_view operation) const {
    return owner_->scene().scheduler().IsInvoking(*this, operation);
}

}  // namespace engine
