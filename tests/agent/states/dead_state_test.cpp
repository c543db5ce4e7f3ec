/*
 * Drives an enemy into its dead state and checks what is left of it: where it is sent, its tag,
 * its components and colliders, and whether the object survives. The state normally sits on a
 * child object, so the effects are looked for on the parent; one test puts the state on the agent
 * itself. Removals are checked after frames have run.
 */
#include <gtest/gtest.h>

#include "agent/agent_arena.h"

namespace agent_test {
namespace {

using Mindrel::DeadState;

class DeadStateTest : public AgentArena {
protected:
    void SetUp() override {
        MakeEnemy({1, 0, 2}, false);
        dead = &AddState<DeadState>("Dead");
    }
    int CollidersBelow(const engine::SceneObject& root) const {
        std::vector<engine::Collider*> colliders;
        // The flag asks for inactive objects too, so a collider left on the deactivated hand would
        // still be counted.
        root.GetComponentsInChildren(colliders, true);
        return static_cast<int>(colliders.size());
    }

    DeadState* dead = nullptr;
};

TEST_F(DeadStateTest, StopsTheAgentWhereItStands) {
    Enter(*dead);
    // Moved after entry: a destination that followed the agent would read (4, 0, 4).
    enemy->node().SetPosition({4, 0, 4});
    Frames(1);
    EXPECT_EQ(brain->currentDestination(), glm::vec3(1, 0, 2));  // where it stood on entry
    EXPECT_EQ(enemy->tag(), "Untagged");
}

TEST_F(DeadStateTest, RetagsTheAgentSoThatOtherAgentsStopFindingIt) {
    enemy->SetTag("Enemy");
    engine::SceneObject& hunter = scene->Create("Hunter");
    auto& hunterBrain = hunter.AddComponent<Mindrel::Mindrels>();
    hunterBrain.objectFinder->tags = {"Enemy"};
    // Cached under the old tag and not cached again by the test, so the empty list at the end
    // shows that an earlier cached entry stops being returned.
    hunterBrain.objectFinder->CacheTransforms();
    ASSERT_EQ(hunterBrain.objectFinder->GetTransforms().size(), 1u);

    dead->changeTag = true;
    dead->deadTag = "Corpse";
    Enter(*dead);
    EXPECT_EQ(enemy->tag(), "Corpse");
    EXPECT_TRUE(hunterBrain.objectFinder->GetTransforms().empty());
}

TEST_F(DeadStateTest, RemovesListedComponentsAndAllCollidersOfTheAgent) {
    enemy->AddComponent<engine::CapsuleCollider>();
    engine::SceneObject& hand = scene->Create("Hand", &enemy->node());
    hand.AddComponent<engine::SphereCollider>();
    hand.SetActive(false);  // inactive parts lose their colliders too
    auto& listed = enemy->AddComponent<PlainState>();
    auto& gone = enemy->AddComponent<PlainState>();
    // A live entry, one destroyed before the state is entered and a null: the state has to get
    // past the last two and still remove the first.
    dead->componentsToDestroy = {listed, gone, nullptr};
    dead->destroyComponents = false;  // not read: the list decides
    dead->destroyColliders = true;
    scene->Destroy(gone);
    Frames(1);  // `gone` is destroyed now; its entry reads as empty

    brain->ChangeActiveState(dead);
    Frames(1);
    EXPECT_EQ(CollidersBelow(*enemy), 0);
    EXPECT_EQ(enemy->GetComponent<engine::CapsuleCollider>(), nullptr);
    EXPECT_EQ(enemy->GetComponent<PlainState>(), nullptr);
}

TEST_F(DeadStateTest, WithoutAParentItStripsItsOwnObject) {
    // The states sit on the agent itself: the dead state strips and re-tags that object.
    auto& own = enemy->AddComponent<DeadState>();
    own.name = "Own";
    own.changeTag = true;
    own.deadTag = "Corpse";
    own.destroyColliders = true;
    enemy->AddComponent<engine::BoxCollider>();
    brain->states.emplace_back(own);
    Enter(own);
    Frames(1);
    EXPECT_EQ(enemy->tag(), "Corpse");
    EXPECT_EQ(CollidersBelow(*enemy), 0);
}

TEST_F(DeadStateTest, RemovesTheAgentOnlyAfterItsDelay) {
    dead->destroyObject = true;
    dead->destroyAfterTime = 0.5f;
    engine::Ref<engine::SceneObject> agentRef = *enemy;
    Enter(*dead);
    // 0.45 s is short of the 0.5 s delay; the next 0.1 s brings the total to 0.55 s, just past it.
    world.RunFor(0.45f, kFrame);
    EXPECT_TRUE(agentRef);
    world.RunFor(0.1f, kFrame);
    EXPECT_FALSE(agentRef);
}

TEST_F(DeadStateTest, KeepsTheAgentWithoutDestroyObject) {
    engine::Ref<engine::SceneObject> agentRef = *enemy;
    Enter(*dead);
    world.RunFor(1, kFrame);
    EXPECT_TRUE(agentRef);
}

}  // namespace
}  // namespace agent_test
