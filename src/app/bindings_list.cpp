#include "app/bindings_list.h"

#include <ostream>
#include <string>

#include "engine/scene.h"
#include "engine/type_registry.h"
#include "engine/world.h"
#include "kit/input_manager.h"
#include "touch/keys.h"

namespace app {

namespace {

std::string ActionName(kit::Action action) {
    const auto number = static_cast<int64_t>(action);
    const std::string* name = engine::Types().EnumName(typeid(kit::Action), number);
    return name ? *name : std::to_string(number);
}

}  // namespace

void PrintBindings(std::ostream& out) {
    engine::World world;
    const auto& input = world.NewScene("Bindings").Create("Input").AddComponent<kit::InputManager>();
    out << "| key | controller | touch button | action | does |\n|---|---|---|---|---|\n";
    for (const kit::Binding& row : input.bindings()) {
        if (row.key < 0 && row.touchButton.empty() && row.controller == kit::ControllerButton::None) {
            continue;  // nothing is bound to this action
        }
        out << "| " << touch::keys::Name(row.key) << " | " << kit::ControllerButtonName(row.controller)
            << " | " << row.touchButton << " | " << ActionName(row.action) << " | " << row.does << " |\n";
    }
}

}  // namespace app
