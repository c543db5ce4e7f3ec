#include "engine/media/widget_event.h"

#include "engine/component.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/type_registry.h"
#include "engine/world.h"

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
    const std::any& value = argument.value.has_value() ? argument.value : eventValue;
    if (type == kApplicationType) {
        InvokeOnApplication(source, value, skip);
        return;
    }
    SceneObject* object = target.get();
    if (!object) {
        skip("its target object is missing");
        return;
    }
    if (type == kSceneObjectType) {
        InvokeOnObject(*object, value, skip);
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
    found->call(*component, value);
}

bool BoundCall::IsBuiltInType(std::string_view type) {
    return type == kSceneObjectType || type == kApplicationType;
}

bool BoundCall::IsBuiltInOperation(std::string_view type, std::string_view operation) {
    return (type == kSceneObjectType && operation == "SetActive") ||
           (type == kApplicationType && (operation == "LoadScene" || operation == "Quit"));
}

template <class Skip>
void BoundCall::InvokeOnObject(SceneObject& object, const std::any& value, const Skip& skip) const {
    const bool* active = std::any_cast<bool>(&value);
    if (operation != "SetActive") {
        skip("no such operation");
    } else if (!active) {
        skip("it needs true or false");
    } else {
        object.SetActive(*active);
    }
}

template <class Skip>
void BoundCall::InvokeOnApplication(const Component& source, const std::any& value, const Skip& skip) const {
    World& world = source.world();
    if (operation == "Quit") {
        world.RequestQuit();
    } else if (operation != "LoadScene") {
        skip("no such operation");
    } else if (const int* index = std::any_cast<int>(&value);
               !index || *index < 0 || *index >= static_cast<int>(world.buildList().size())) {
        skip("it needs the index of a scene in the build list");
    } else {
        world.RequestSceneLoad(*index);
    }
}

void WidgetEvent::Invoke(const Component& source, const std::any& eventValue) const {
    for (const BoundCall& call : calls) {
        call.Invoke(source, eventValue);
    }
}

}  // namespace engine
