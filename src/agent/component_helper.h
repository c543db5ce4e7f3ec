// Adds a component to an object by its type's name, as scene tools and scripts built at run time need.
#pragma once

#include <string_view>

namespace engine {
class Component;
class SceneObject;
}  // namespace engine

namespace Mindrel {

class ComponentHelper {
public:
    // Looks up "namespaceName.componentName" (or the bare name with an empty namespace), then the bare
    // name; null, with nothing added, when neither names a component type.
    static engine::Component* AddComponentByName(engine::SceneObject& targetObject,
                                                 std::string_view componentName,
                                                 std::string_view namespaceName);
};

}  // namespace Mindrel
