#include "engine/media/widget_event.h"

#include "engine/component.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/type_registry.h"

namespace engine {

namespace {

Component* FirstOfType(const SceneObject& object, const TypeInfo& type) {
    for (const auto& component : object.components()) {
        const TypeInfo* own = component->type();
        if (own && own->IsA(type)) {
            return component.get();
        }
    }
    return nullptr;
}

}  // namespace

void BoundCall::Invoke(const Component& source, const std::any& eventValue) const {
    const auto skip = [&](const std::string& why) {
        source.log().Error("'" + source.object().name() + "' cannot call " + type + "." + operation + ": " +
                           why);
    };
    SceneObject* object = target.get();
    if (!object) {
        skip("its target object is missing");
        return;
    }
    const TypeInfo* info = Types().Find(type);
    const OperationInfo* found = info ? info->FindOperation(operation) : nullptr;
    if (!found) {
        skip("no such registered operation");
        return;
    }
    Component* component = FirstOfType(*object, *info);
    if (!component) {
        skip("'" + object->name() + "' has no such component");
        return;
    }
    found->call(*component, argument.value.has_value() ? argument.value : eventValue);
}

void WidgetEvent::Invoke(const Component& source, const std::any& eventValue) const {
    for (const BoundCall& call : calls) {
        call.Invoke(source, eventValue);
    }
}

}  // namespace engine
