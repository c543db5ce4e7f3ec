// The binding table's keys as the player changes them: the table every input manager starts with (the
// kit's rows and the game's), the player's keys over it, and what a new key for an action does. A key
// another action has asks to swap the two; a key the menus or walking need, or one the game cannot read, is
// refused; the Pause action keeps Esc, the menus' way back.
#pragma once

#include <array>
#include <string>

#include "app/settings/settings.h"
#include "kit/input_manager.h"

namespace app {

using BindingTable = std::array<kit::Binding, kit::kButtonActionCount>;

// The table a fresh input manager has: the kit's rows and those the registered game enters.
BindingTable DefaultBindings();
// `defaults` with the player's keys in place of theirs.
BindingTable WithPlayerKeys(BindingTable defaults, const KeyChoices& keys);
// Gives an input manager's table the keys of `defaults` with the player's over them; its touch buttons and
// controller buttons stay.
void ApplyPlayerKeys(kit::InputManager& input, const BindingTable& defaults, const KeyChoices& keys);

// The action's name in scene files ("Interact", "MORV_HIDE"); its number if the kit's types are not
// registered.
std::string ActionName(kit::Action action);
// Its row's description for people, as a label: "Leave the hiding spot".
std::string ActionLabel(const kit::Binding& row);

// Why the action's key cannot change; empty when it can.
std::string FixedKeyRefusal(kit::Action action);
// Why the key cannot be the action's whatever the other rows hold; empty when it can.
std::string KeyRefusal(kit::Action action, int key);

// What choosing `key` for `action` in `table` would do.
struct KeyCheck {
    enum class Outcome {
        Unchanged,  // it is the action's key already
        Free,       // no other action has it: it is bound
        Taken,      // `other` has it: the two may swap
        Refused     // `refusal` says why
    };
    Outcome outcome = Outcome::Free;
    kit::Action other = kit::Action::Interact;
    std::string refusal;
};
KeyCheck CheckKey(const BindingTable& table, kit::Action action, int key);

// Gives `action` the key in the player's choices over `defaults`; the action that had it, if any, takes
// `action`'s key before (the swap). Choices equal to the default are dropped. A refused key changes nothing.
void ChooseKey(const BindingTable& defaults, KeyChoices& keys, kit::Action action, int key);

}  // namespace app
