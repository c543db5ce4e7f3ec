/*
 * Enters a state that rewrites a tag and checks which object receives it, since the state sits on
 * a child of the agent.
 */
#include <gtest/gtest.h>

#include "agent/agent_arena.h"

namespace agent_test {
namespace {

class ChangeTagStateTest : public AgentArena {};

TEST_F(ChangeTagStateTest, RetagsTheBrainsObjectOnEntry) {
    AddPlayer({0, 0, 4});
    MakeEnemy({0, 0, 0}, false);
    auto& retag = AddState<Mindrel::ChangeTagState>("Retag");
    retag.newTag = "Player";
    Enter(retag);
    EXPECT_EQ(enemy->tag(), "Player");
    EXPECT_EQ(statesObject->tag(), "Untagged");

    std::vector<engine::SceneObject*> players;
    scene->FindObjectsWithTag("Player", players);
    // The player added above plus the retagged enemy.
    EXPECT_EQ(players.size(), 2u);
}

}  // namespace
}  // namespace agent_test
