/*
 * Enters a change state and checks whether its prefab takes the agent's place or, when loading
 * fails, the agent stays and an error is logged. The prefab comes from a temporary folder that
 * set-up fills and hands to the world before the enemy is made. A Ref taken before entry shows
 * afterwards whether the agent still exists.
 */
#include <gtest/gtest.h>

#include "agent/agent_arena.h"

namespace agent_test {
namespace {

using Mindrel::ChangeState;

class ChangeStateTest : public AgentArena {
protected:
    void SetUp() override {
        data.Write("prefabs/statue.json", R"({"objects": [{"name": "Statue"}]})");
        world.SetDataFolder(data.path());
        MakeEnemy({3, 0, -2}, false);
        // A turn of 90 degrees, so a replacement that kept a default rotation would fail the
        // check.
        enemy->node().SetEulerAngles({0, 90, 0});
        change = &AddState<ChangeState>("Change");
    }
    int Count(std::string_view name) const {
        int count = 0;
        for (const auto& object : scene->objects()) {
            count += object->name() == name ? 1 : 0;
        }
        return count;
    }

    testing_support::TempFolder data;
    ChangeState* change = nullptr;
};

TEST_F(ChangeStateTest, ReplacesTheAgentOnceWhereItStands) {
    change->changeInto = engine::Prefab{"prefabs/statue.json"};
    engine::Ref<engine::SceneObject> agentRef = *enemy;
    Enter(*change);
    // Extra frames would expose a second replacement.
    Frames(3);
    EXPECT_FALSE(agentRef);
    ASSERT_EQ(Count("Statue"), 1);
    const engine::SceneObject* statue = scene->Find("Statue");
    EXPECT_EQ(statue->node().position(), glm::vec3(3, 0, -2));
    EXPECT_NEAR(statue->node().eulerAngles().y, 90, 1e-3);
}

TEST_F(ChangeStateTest, AnAgentWhoseTemplateDoesNotLoadStaysWithOneErrorPerVisit) {
    change->changeInto = engine::Prefab{"prefabs/missing.json"};
    engine::Ref<engine::SceneObject> agentRef = *enemy;
    Enter(*change);
    // Three frames with one error show that a failed load is not retried each frame.
    Frames(3);
    EXPECT_TRUE(agentRef);
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error), 1u);

    brain->ChangeActiveState(change);  // a new visit tries again
    Frames(1);
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error), 2u);
}

}  // namespace
}  // namespace agent_test
