/*
 * Lays the player's keys over a default table and works out what a new key would do to it. Tables
 * are indexed by the action's number, so row i belongs to the action of value i. ChooseKey merges
 * the table, asks CheckKey for the outcome and then edits the choices; CheckKey in turn asks
 * KeyRefusal before it looks for another row with the key.
 */
#include "app/settings/key_bindings.h"

#include <algorithm>
#include <cctype>

#include "engine/input.h"
#include "engine/type_registry.h"
#include "touch/keys.h"

namespace app {

namespace {

using touch::keys::Letter;

// Keys the game reads for something of its own, not through the table.
struct ReservedKey {
    int key;
    const char* does;
};
const ReservedKey kReservedKeys[] = {
    {Letter('w'), "walks forward"},
    {Letter('a'), "walks left"},
    {Letter('s'), "walks back"},
    {Letter('d'), "walks right"},
    {touch::keys::UpArrow, "walks forward"},
    {touch::keys::LeftArrow, "walks left"},
    {touch::keys::DownArrow, "walks back"},
    {touch::keys::RightArrow, "walks right"},
    {touch::keys::Tab, "frees the mouse"},
    {touch::keys::Return, "chooses in the menus"},
    {touch::keys::Escape, "pauses and leaves the menus"},
};

constexpr kit::Action kFixedAction = kit::Action::Pause;

// The pointer leads into the table passed in, so it holds only as long as that table does.
const kit::Binding* RowWithKey(const BindingTable& table, int key) {
    const auto row = std::find_if(table.begin(), table.end(),
                                  [key](const kit::Binding& binding) { return binding.key == key; });
    return row != table.end() ? &*row : nullptr;
}

}  // namespace

BindingTable DefaultBindings() {
    return kit::InputManager::StartingBindings();
}

BindingTable WithPlayerKeys(BindingTable defaults, const KeyChoices& keys) {
    for (const auto& [action, key] : keys) {
        // The action is used as an index unchecked: it must be below the table's size, which the
        // settings file's reader ensures for the names it accepts.
        defaults[static_cast<size_t>(action)].key = key;
    }
    return defaults;
}

void ApplyPlayerKeys(kit::InputManager& input, const BindingTable& defaults, const KeyChoices& keys) {
    const BindingTable chosen = WithPlayerKeys(defaults, keys);
    for (size_t i = 0; i < chosen.size(); ++i) {
        // Starting from the manager's own row, not the default one, is what keeps its other
        // buttons; rows whose key already fits are not bound again.
        kit::Binding row = input.bindings()[i];
        if (row.key != chosen[i].key) {
            row.action = static_cast<kit::Action>(i);
            row.key = chosen[i].key;
            input.Bind(std::move(row));
        }
    }
}

std::string ActionName(kit::Action action) {
    const auto number = static_cast<int64_t>(action);
    const std::string* name = engine::Types().EnumName(typeid(kit::Action), number);
    return name ? *name : std::to_string(number);
}

std::string ActionLabel(const kit::Binding& row) {
    std::string label = row.does.empty() ? ActionName(row.action) : row.does;
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char can hold.
    label[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(label[0])));
    return label;
}

std::string FixedKeyRefusal(kit::Action action) {
    if (action != kFixedAction) {
        return {};
    }
    return "Pause keeps " + touch::keys::Name(touch::keys::Escape) + ", the menus' way back";
}

std::string KeyRefusal(kit::Action action, int key) {
    if (std::string fixed = FixedKeyRefusal(action); !fixed.empty()) {
        return fixed;
    }
    if (key < 0 || key >= engine::Input::kKeyCount) {
        return "the game cannot read that key";
    }
    for (const ReservedKey& reserved : kReservedKeys) {
        if (reserved.key == key) {
            return touch::keys::Name(key) + " " + reserved.does;
        }
    }
    return {};
}

KeyCheck CheckKey(const BindingTable& table, kit::Action action, int key) {
    // The refusal comes first so that a negative key never reaches RowWithKey, where it would
    // match a row that has no key.
    if (std::string refusal = KeyRefusal(action, key); !refusal.empty()) {
        return {KeyCheck::Outcome::Refused, action, std::move(refusal)};
    }
    const kit::Binding* holder = RowWithKey(table, key);
    if (!holder) {
        return {KeyCheck::Outcome::Free, action, {}};
    }
    if (holder->action == action) {
        return {KeyCheck::Outcome::Unchanged, action, {}};
    }
    return {KeyCheck::Outcome::Taken, holder->action, {}};
}

void ChooseKey(const BindingTable& defaults, KeyChoices& keys, kit::Action action, int key) {
    const BindingTable table = WithPlayerKeys(defaults, keys);
    const KeyCheck check = CheckKey(table, action, key);
    if (check.outcome == KeyCheck::Outcome::Refused || check.outcome == KeyCheck::Outcome::Unchanged) {
        return;
    }
    // Keeps the choices down to real differences. With defaults E for one action and F for
    // another, choosing F for the first records both, F and E; choosing E for it again swaps back,
    // finds both equal to their defaults and leaves the map empty.
    const auto choose = [&](kit::Action chosen, int chosenKey) {
        if (defaults[static_cast<size_t>(chosen)].key == chosenKey) {
            keys.erase(chosen);
        } else {
            keys[chosen] = chosenKey;
        }
    };
    if (check.outcome == KeyCheck::Outcome::Taken) {
        // The table was merged before any edit, so it still holds the action's old key for the
        // other action to take.
        choose(check.other, table[static_cast<size_t>(action)].key);
    }
    choose(action, key);
}

}  // namespace app
