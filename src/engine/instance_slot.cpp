/*
 * Logs one error when a component claims a slot that another component of the same scene still
 * holds, naming both objects.
 */
#include "engine/instance_slot.h"

#include <string>

#include "engine/component.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/type_registry.h"

namespace engine {

void ReportSecondInstance(const Component* held, const Component& waking) {
    // An object whose destruction was already requested is giving up its slot, so its successor is
    // no duplicate.
    if (!held || held == &waking || &held->scene() != &waking.scene() || held->object().destroyRequested()) {
        return;
    }
    const TypeInfo* type = waking.type();
    const std::string name = type ? type->fullName() : "single-instance component";
    waking.log().Error("Two " + name + " in one scene, on \"" + held->object().name() + "\" and \"" +
                       waking.object().name() + "\": the one on \"" + waking.object().name() +
                       "\", woken last, is used");
}

}  // namespace engine
