#include "app/bindings_list.h"

#include <ostream>
#include <string>
#include <vector>

#include "engine/scene.h"
#include "engine/type_registry.h"
#include "engine/world.h"
#include "kit/input_manager.h"
#include "touch/keys.h"

namespace app {

namespace {

std::string ActionName(kit::Action action) {
    const std::vector<std::string>* names = engine::Types().EnumNames(typeid(kit::Action));
    const auto index = static_cast<size_t>(action);
    return names && index < names->size() ? (*names)[index] : std::to_string(index);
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
