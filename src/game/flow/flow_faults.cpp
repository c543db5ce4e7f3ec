#include "game/flow/flow_faults.h"

#include "engine/log.h"

namespace game {

void ReportMissing(const engine::Component& owner, std::string_view what) {
    const engine::TypeInfo* type = owner.type();
    const std::string name = type ? type->shortName() : std::string("component");
    owner.log().Error(name + ": " + std::string(what));
}

bool FaultLatch::Check(bool present, const engine::Component& owner, std::string_view what) {
    if (!present) {
        Report(owner, what);
    }
    return present;
}

void FaultLatch::Report(const engine::Component& owner, std::string_view what) {
    if (!reported_) {
        reported_ = true;
        ReportMissing(owner, what);
    }
}

}  // namespace game
