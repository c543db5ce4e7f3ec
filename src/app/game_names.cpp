/*
 * Tells from the name of an enemy's current state whether it hunts or searches; an enemy with no
 * current state does neither.
 */
#include "app/game_names.h"

#include "agent/base_state.h"
#include "agent/mindrels.h"

namespace app::names {

bool HuntingState(std::string_view state) {
    return state == kSeek || state == kAttack;
}

bool Hunting(const Mindrel::Mindrels& enemy) {
    const Mindrel::BaseState* state = enemy.currentState();
    return state && HuntingState(state->name);
}

// Never true together with Hunting: "Search" is neither "Seek" nor "Attack".
bool Searching(const Mindrel::Mindrels& enemy) {
    const Mindrel::BaseState* state = enemy.currentState();
    return state && state->name == kSearch;
}

}  // namespace app::names
