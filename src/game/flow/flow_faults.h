// How the game flow components skip a step whose scene reference is missing: one error line naming the
// component and what it lacks, never a crash.
#pragma once

#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/fault_latch.h"
#include "engine/ref.h"
#include "engine/type_registry.h"

namespace game {

// One error line on `owner`'s log: "<Component>: <what>".
void ReportMissing(const engine::Component& owner, std::string_view what);
// For a step that meets its fault again and again (every frame, every entry of a list): the same line
// through `latch`, written the first time only.
void ReportMissing(engine::FaultLatch& latch, const engine::Component& owner, std::string_view what);

// The registered short name of T ("MorvAiManager"), for the lines above.
template <class T>
std::string ShortTypeName() {
    const engine::TypeInfo* type = engine::Types().Find<T>();
    return type ? type->shortName() : std::string("component");
}

// Whether the scene field `field` of `owner` is set; reported when it is not.
template <class T>
bool Has(const engine::Component& owner, const engine::Ref<T>& ref, std::string_view field) {
    if (ref) {
        return true;
    }
    ReportMissing(owner, std::string(field) + " is not set");
    return false;
}

// The single instance of T (T::Instance()), or null, reported, when the scene has none.
template <class T>
T* Need(const engine::Component& owner) {
    T* instance = T::Instance();
    if (!instance) {
        ReportMissing(owner, "no " + ShortTypeName<T>() + " in the scene");
    }
    return instance;
}

}  // namespace game
