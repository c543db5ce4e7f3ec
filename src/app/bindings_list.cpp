/*
 * Writes the default bindings to a stream as one Markdown table, leaving out actions that have no
 * input.
 */
#include "app/bindings_list.h"

#include <ostream>

#include "app/settings/key_bindings.h"
#include "touch/keys.h"

namespace app {

void PrintBindings(std::ostream& out) {
    out << "| key | controller | touch button | action | does |\n|---|---|---|---|---|\n";
    for (const kit::Binding& row : DefaultBindings()) {
        // All three inputs must be missing: an action with only a touch button still gets its row.
        if (row.key < 0 && row.touchButton.empty() && row.controller == kit::ControllerButton::None) {
            continue;  // nothing is bound to this action
        }
        out << "| " << touch::keys::Name(row.key) << " | " << kit::ControllerButtonName(row.controller)
            << " | " << row.touchButton << " | " << ActionName(row.action) << " | " << row.does << " |\n";
    }
}

}  // namespace app
