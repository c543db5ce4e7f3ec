// Named messages: every component of an object whose type registered an operation of that name receives it.
#pragma once

#include <any>
#include <string_view>

namespace engine {

class SceneObject;

// Delivers in component order; returns how many received it. With requireReceiver and none, one error line.
int SendMessage(SceneObject& object, std::string_view operation, const std::any& argument = {},
                bool requireReceiver = false);

}  // namespace engine
