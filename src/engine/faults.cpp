/*
 * Turns a component's type and object name into one fault line and logs it, directly or through a
 * latch that drops repeats.
 */
#include "engine/faults.h"

#include "engine/log.h"
#include "engine/scene_object.h"

namespace engine {

std::string FaultLine(std::string_view type, std::string_view object, std::string_view what) {
    return std::string(type) + " on '" + std::string(object) + "': " + std::string(what);
}

std::string FaultLine(const Component& owner, std::string_view what) {
    const TypeInfo* type = owner.type();
    return FaultLine(type ? type->shortName() : std::string("component"), owner.object().name(), what);
}

void ReportFault(const Component& owner, std::string_view what) {
    owner.log().Error(FaultLine(owner, what));
}

void ReportFault(FaultLatch& latch, const Component& owner, std::string_view what) {
    // The lambda may capture by reference because Report calls it, if at all, before returning.
    latch.Report(owner.log(), LogLevel::Error, [&] { return FaultLine(owner, what); });
}

}  // namespace engine
