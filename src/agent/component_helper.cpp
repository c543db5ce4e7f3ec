/*
 * Builds a full type name from its two parts and tries that before the bare name: "Mindrel" and
 * "CooldownableState" give "Mindrel.CooldownableState". The object is touched only once a type has
 * been found, so a failed lookup changes nothing.
 */
#include "agent/component_helper.h"

#include <string>

#include "engine/scene_object.h"
#include "engine/type_registry.h"

namespace Mindrel {

engine::Component* ComponentHelper::AddComponentByName(engine::SceneObject& targetObject,
                                                       std::string_view componentName,
                                                       std::string_view namespaceName) {
    const engine::TypeInfo* type = nullptr;
    if (!namespaceName.empty()) {
        type = engine::Types().Find(std::string(namespaceName) + "." + std::string(componentName));
    }
    if (!type) {
        type = engine::Types().Find(componentName);
    }
    return type ? targetObject.AddComponent(*type) : nullptr;
}

}  // namespace Mindrel
