/*
 * Calls the named operation on the components of an object whose types have it and counts them,
 * logging an error when none does and the caller requires one.
 */
#include "engine/message.h"

#include <string>

#include "engine/faults.h"
#include "engine/scene_object.h"
#include "engine/type_registry.h"
#include "engine/world.h"

namespace engine {

int SendMessage(SceneObject& object, std::string_view operation, const std::any& argument,
                bool requireReceiver) {
    int received = 0;
    // Goes by index and asks for the size anew at each step, so an operation that appends a
    // component leaves no stale iterator behind.
    for (size_t i = 0; i < object.components().size(); ++i) {
        Component& component = *object.components()[i];
        const TypeInfo* type = component.type();
        if (const OperationInfo* found = type ? type->FindOperation(operation) : nullptr) {
            found->call(component, argument);
            ++received;
        }
    }
    if (received == 0 && requireReceiver) {
        object.world().log().Error(
            FaultLine("SendMessage", object.name(), "no component receives " + std::string(operation)));
    }
    return received;
}

}  // namespace engine
