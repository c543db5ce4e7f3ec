/*
 * Both ReportMissing overloads write the line MissingLine builds; one goes straight to the log,
 * the other through a latch.
 */
#include "game/flow/flow_faults.h"

#include "engine/log.h"

namespace game {

namespace {

std::string MissingLine(const engine::Component& owner, std::string_view what) {
    const engine::TypeInfo* type = owner.type();
    const std::string name = type ? type->shortName() : std::string("component");
    return name + ": " + std::string(what);
}

}  // namespace

void ReportMissing(const engine::Component& owner, std::string_view what) {
    owner.log().Error(MissingLine(owner, what));
}

void ReportMissing(engine::FaultLatch& latch, const engine::Component& owner, std::string_view what) {
    // Passed as a lambda, so the text is built only if the latch asks for it.
    latch.Report(owner.log(), engine::LogLevel::Error, [&] { return MissingLine(owner, what); });
}

}  // namespace game
