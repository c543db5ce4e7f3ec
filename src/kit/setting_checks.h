// Settings a scene can get wrong in ways its loader cannot see (a negative reach, a door with no swing): the
// first one that fails is one error line naming the object, and the component switches itself off rather
// than act on it.
#pragma once

#include <initializer_list>

namespace engine {
class Component;
}

namespace kit {

struct SettingCheck {
    bool valid;
    const char* fault;  // what is wrong, e.g. "reach must not be negative"
};

// True when every check holds; otherwise logs the first fault and disables `component`.
bool SettingsValid(engine::Component& component, std::initializer_list<SettingCheck> checks);

}  // namespace kit
