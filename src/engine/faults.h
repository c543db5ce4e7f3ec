// How a component reports a fault it meets (a missing scene reference, a setting it cannot use): one line of
// one shape, "<Type> on '<object>': <what>", naming the component's registered type and its object, so that
// with two enemies the line says which. The step is skipped; nothing crashes.
#pragma once

#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/fault_latch.h"
#include "engine/ref.h"
#include "engine/type_registry.h"

namespace engine {

// "<Type> on '<object>': <what>".
std::string FaultLine(std::string_view type, std::string_view object, std::string_view what);
// The same for a component: its registered short name and its object's name.
std::string FaultLine(const Component& owner, std::string_view what);

// That line, as an error on `owner`'s log.
void ReportFault(const Component& owner, std::string_view what);
// For a step that meets its fault again and again (every frame, every entry of a list): the same line
// through `latch`, written the first time only.
void ReportFault(FaultLatch& latch, const Component& owner, std::string_view what);

// The registered short name of T ("MorvAiManager").
template <class T>
std::string ShortTypeName() {
    const TypeInfo* type = Types().Find<T>();
    return type ? type->shortName() : std::string("component");
}

// Whether the scene field `field` of `owner` is set; reported when it is not.
template <class T>
bool Has(const Component& owner, const Ref<T>& ref, std::string_view field) {
    if (ref) {
        return true;
    }
    ReportFault(owner, std::string(field) + " is not set");
    return false;
}

// The single instance of T (T::Instance()), or null, reported, when the scene has none.
template <class T>
T* Need(const Component& owner) {
    T* instance = T::Instance();
    if (!instance) {
        ReportFault(owner, "no " + ShortTypeName<T>() + " in the scene");
    }
    return instance;
}

}  // namespace engine
