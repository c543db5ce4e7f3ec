/*
 * Goes through the checks in list order and returns at the first that fails, so later faults stay
 * unreported; an empty list passes.
 */
#include "kit/setting_checks.h"

#include <string>

#include "engine/component.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/type_registry.h"

namespace kit {

bool SettingsValid(engine::Component& component, std::initializer_list<SettingCheck> checks) {
    for (const SettingCheck& check : checks) {
        if (!check.valid) {
            // A component without type information is called just "component" in the error line.
            const engine::TypeInfo* type = component.type();
            component.log().Error("'" + component.object().name() + "' (" +
                                  (type ? type->fullName() : std::string("component")) +
                                  ") is switched off: " + check.fault);
            component.SetEnabled(false);
            return false;
        }
    }
    return true;
}

}  // namespace kit
