/*
 * Goes through the checks in the order given and stops at the first that fails.
 */
#include "kit/setting_checks.h"

#include <string>

#include "engine/component.h"
#include "engine/faults.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/type_registry.h"

namespace kit {

bool SettingsValid(engine::Component& component, std::initializer_list<SettingCheck> checks) {
    // The caller has already worked out every condition, so an earlier check cannot guard a later
    // one's expression.
    for (const SettingCheck& check : checks) {
        if (!check.valid) {
            ReportFault(component, std::string("switched off: ") + check.fault);
            component.SetEnabled(false);
            return false;
        }
    }
    return true;
}

}  // namespace kit
