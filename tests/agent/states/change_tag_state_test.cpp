#include <gtest/gtest.h>

#include "general_state_fixture.h"

namespace general_state_test {
namespace {

class ChangeTagStateTest : public GeneralStateTest {};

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
    EXPECT_EQ(players.size(), 2u);
}

}  // namespace
}  // namespace general_state_test
