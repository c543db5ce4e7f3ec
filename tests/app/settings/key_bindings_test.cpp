// The player's keys over the one binding table: a new key for an action is bound when free, offered as a
// swap when another action has it, refused when walking or the menus need it; the live table takes them.
#include <string>

#include <gtest/gtest.h>

#include "app/settings/key_bindings.h"
#include "engine/engine.h"
#include "support/test_world.h"
#include "touch/keys.h"
#include "touch/touch_input.h"

namespace {

using app::KeyCheck;
using kit::Action;
using touch::keys::Letter;
using Outcome = KeyCheck::Outcome;

// One key press offered for one action, judged against the default table with no earlier choices
// of the player.
struct RebindCase {
    const char* name;
    Action action;
    int key;
    Outcome outcome;
    Action other;         // Taken: the action that has the key
    const char* refusal;  // Refused: a part of the reason
};

// Each case goes through both halves: CheckKey only judges the key, then ChooseKey acts on it and
// WithPlayerKeys lays the result over the table. The two have to agree, so a key judged Refused
// must also leave the choices empty.
TEST(KeyBindings, ANewKeyIsBoundSwappedOrRefused) {
    const app::BindingTable table = app::DefaultBindings();
    // The cases lean on the default keys: E for Interact, T for the teleport, Space for the jump.
    // Changing one of those defaults changes the outcome expected here.
    const RebindCase cases[] = {
        {"a free letter", Action::Interact, Letter('j'), Outcome::Free, Action::Interact, ""},
        {"a digit", Action::Flashlight, '1', Outcome::Free, Action::Flashlight, ""},
        {"its own key", Action::Interact, Letter('e'), Outcome::Unchanged, Action::Interact, ""},
        {"the teleport's key", Action::Interact, Letter('t'), Outcome::Taken, Action::MORV_TELEPORT, ""},
        {"the jump's key", Action::MORV_HIDE, touch::keys::Space, Outcome::Taken, Action::Jump, ""},
        {"a walking key", Action::Interact, Letter('w'), Outcome::Refused, Action::Interact,
         "W walks forward"},
        {"an arrow", Action::Run, touch::keys::LeftArrow, Outcome::Refused, Action::Run, "Left walks left"},
        {"Esc", Action::Interact, touch::keys::Escape, Outcome::Refused, Action::Interact, "Esc pauses"},
        {"Tab", Action::Interact, touch::keys::Tab, Outcome::Refused, Action::Interact, "frees the mouse"},
        {"Enter", Action::Interact, touch::keys::Return, Outcome::Refused, Action::Interact, "menus"},
        {"the pause's own", Action::Pause, Letter('p'), Outcome::Refused, Action::Pause, "Pause keeps Esc"},
        {"a key the game cannot read", Action::Interact, -1, Outcome::Refused, Action::Interact,
         "cannot read"},
    };
    for (const RebindCase& c : cases) {
        SCOPED_TRACE(c.name);
        const KeyCheck check = app::CheckKey(table, c.action, c.key);
        EXPECT_EQ(check.outcome, c.outcome);
        if (c.outcome == Outcome::Taken) {
            EXPECT_EQ(check.other, c.other);
        }
        // An empty expected text is found at position 0, so this line tests something only in the
        // Refused cases.
        EXPECT_NE(check.refusal.find(c.refusal), std::string::npos) << check.refusal;

        // Starts empty for each case, so the sizes below count what this one choice recorded.
        app::KeyChoices keys;
        app::ChooseKey(table, keys, c.action, c.key);
        const app::BindingTable after = app::WithPlayerKeys(table, keys);
        // The table is indexed by the action's enumerator value.
        const auto keyOf = [&](Action action) { return after[static_cast<size_t>(action)].key; };
        switch (c.outcome) {
            case Outcome::Free:
                EXPECT_EQ(keyOf(c.action), c.key);
                EXPECT_EQ(keys.size(), 1u);
                break;
            case Outcome::Taken:
                EXPECT_EQ(keyOf(c.action), c.key);
                // For Interact and T, Interact gets T and the teleport gets Interact's old E. Both
                // now differ from the table, so two choices are recorded.
                EXPECT_EQ(keyOf(c.other), table[static_cast<size_t>(c.action)].key) << "the two swap";
                EXPECT_EQ(keys.size(), 2u);
                break;
            case Outcome::Unchanged:
            case Outcome::Refused:
                EXPECT_TRUE(keys.empty()) << "nothing changes";
                break;
        }
    }
}

// The choices hold only what differs from the table. After the first call Interact has T and the
// teleport has E. The second call finds E with the teleport, swaps again, and both actions are
// back at their own keys, so both entries must go.
TEST(KeyBindings, AKeyBackToItsOwnIsNoChoiceAnyMore) {
    const app::BindingTable table = app::DefaultBindings();
    app::KeyChoices keys;
    app::ChooseKey(table, keys, Action::Interact, Letter('t'));  // swaps with the teleport
    ASSERT_EQ(keys.size(), 2u);
    // E is free to nobody here: the check has to see the table with the earlier choices over it,
    // since in the bare table E is still Interact's.
    app::ChooseKey(table, keys, Action::Interact, Letter('e'));  // swaps back
    EXPECT_TRUE(keys.empty());
}

// An input manager that wakes in a scene gets the player's keys; the old key no longer presses the action.
class LiveKeys : public testing_support::WorldTest {};

TEST_F(LiveKeys, TheInputManagerTakesThePlayersKeysAndTheStartingTableLeavesItsSlot) {
    // Made before the starting table, so that the next check can tell whether making the table
    // took over the Instance() slot.
    auto& input = scene->Create("Input").AddComponent<kit::InputManager>();
    const app::BindingTable defaults = app::DefaultBindings();
    EXPECT_EQ(kit::InputManager::Instance(), &input) << "making the starting table woke no input manager";
    app::KeyChoices keys;
    app::ChooseKey(defaults, keys, Action::Interact, Letter('t'));
    app::ApplyPlayerKeys(input, defaults, keys);
    EXPECT_EQ(input.bindings()[static_cast<size_t>(Action::Interact)].touchButton, "Interact")
        << "only the key changes";
    // The key state is set first and a frame run after it, since the manager reads its buttons as
    // the frame runs.
    touch::SetKey(world, Letter('t'), true);
    Frames(1);
    EXPECT_TRUE(input.GetButtonDown(Action::Interact));
    EXPECT_FALSE(input.GetButtonDown(Action::MORV_TELEPORT));
    // T is let go and E pressed before the same frame, so the old Interact key must now press the
    // teleport and nothing else.
    touch::SetKey(world, Letter('t'), false);
    touch::SetKey(world, Letter('e'), true);
    Frames(1);
    EXPECT_TRUE(input.GetButtonDown(Action::MORV_TELEPORT));
    EXPECT_FALSE(input.GetButtonDown(Action::Interact));

    // Empty choices put the defaults back, which works because the table passed in is the
    // untouched one and not the manager's current bindings.
    app::ApplyPlayerKeys(input, defaults, {});
    EXPECT_EQ(input.bindings()[static_cast<size_t>(Action::Interact)].key, Letter('e'))
        << "back to the table's own";
}

}  // namespace
