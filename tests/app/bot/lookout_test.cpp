// The bot's lookout on the shipped level: a place is safe to stay in only where no enemy will come near
// within the foresight, an enemy out of play still counts at the start point it comes back to, and a way
// past a patrol is not safe while one round the far side of the house is.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "agent/mindrels.h"
#include "app/bot/lookout.h"
#include "engine/engine.h"
#include "game/flow/morv_ai.h"
#include "support/test_world.h"

namespace {

class LookoutTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(world.LoadScene("data/scenes/level.json").ok());
        Frames(3);
    }

    Mindrel::Mindrels& Enemy(const std::string& name) {
        engine::SceneObject* object = world.scene().Find(name);
        EXPECT_NE(object, nullptr) << name;
        return *object->GetComponent<Mindrel::Mindrels>();
    }

    std::vector<Mindrel::Mindrels*> Enemies() { return {&Enemy("Stalker"), &Enemy("Warden")}; }

    engine::NavMeshPath Way(glm::vec3 from, glm::vec3 to) {
        engine::NavMeshPath way;
        EXPECT_TRUE(world.scene().navigation().CalculatePath(from, to, engine::kAllAreas, way));
        return way;
    }

    app::Lookout lookout;
};

struct StayCase {
    const char* what;
    glm::vec3 feet;
    bool safe;
};

TEST_F(LookoutTest, APlaceIsSafeToStayInOnlyWhereNoEnemyWillComeNear) {
    lookout.Watch(Enemies());
    const glm::vec3 stalker = Enemy("Stalker").node().position();
    const StayCase cases[] = {
        {"beside the stalker", stalker + glm::vec3(1.0f, 0, 0), false},
        {"the foyer, far from both", {12.5f, 0, 2.0f}, true},
        {"the pantry, behind walls", {1.5f, 0, 1.5f}, true},
    };
    for (const StayCase& c : cases) {
        EXPECT_EQ(lookout.SafeToStay(world.scene(), c.feet), c.safe) << c.what;
    }
}

TEST_F(LookoutTest, AnEnemyOutOfPlayStillCountsAtTheStartPointItComesBackTo) {
    const std::vector<Mindrel::Mindrels*> enemies = Enemies();  // found while shown
    Mindrel::Mindrels& warden = *enemies[1];
    const glm::vec3 start = warden.object().GetComponent<game::MorvAI>()->AiStartPosition->position();
    warden.node().SetPosition({2.5f, 0, 7.5f});
    warden.object().SetActive(false);
    lookout.Watch(enemies);
    EXPECT_FALSE(lookout.SafeToStay(world.scene(), start + glm::vec3(1.0f, 0, 0)));
    EXPECT_TRUE(lookout.SafeToStay(world.scene(), {2.5f, 0, 7.5f}));
}

TEST_F(LookoutTest, AWayRightPastAnEnemyIsNotSafeWhileOneFarFromBothIs) {
    const glm::vec3 stalker = Enemy("Stalker").node().position();
    lookout.Watch(Enemies());
    const float run = 6.0f;
    EXPECT_FALSE(lookout.Safe(world.scene(),
                              Way(stalker + glm::vec3(0, 0, -2.0f), stalker + glm::vec3(2.0f, 0, 0)), run));
    EXPECT_TRUE(lookout.Safe(world.scene(), Way({12.5f, 0, 2.0f}, {16.0f, 0, 1.5f}), run));
    EXPECT_LT(
        lookout.FirstSighting(world.scene(), Way(stalker + glm::vec3(0, 0, -2.0f), stalker).corners, run),
        app::Lookout::kForesight);
}

struct HeldCase {
    const char* what;
    bool movesItsNode;
    bool aheadSafe;
};

// An enemy back at its start point stands there while its agent is held off its node, whatever way the agent
// has: the place ahead of it on that way is safe until it moves again.
TEST_F(LookoutTest, AnEnemyWhoseAgentDoesNotMoveItIsExpectedToStand) {
    const HeldCase cases[] = {
        {"walking on", true, false},
        {"held at its start point", false, true},
    };
    for (const HeldCase& c : cases) {
        Mindrel::Mindrels& warden = Enemy("Warden");
        auto* agent = warden.object().GetComponent<engine::NavMeshAgent>();
        const glm::vec3 from = warden.node().position();
        const glm::vec3 to{17.5f, 0, 7.5f};  // the library, straight through the attic's doorway
        agent->speed = 1.8f;                 // as it patrols: 3.6 m in the foresight
        agent->SetIsStopped(false);
        ASSERT_TRUE(agent->SetDestination(to)) << c.what;
        agent->updatePosition = c.movesItsNode;
        ASSERT_TRUE(agent->hasPath()) << c.what;
        lookout.Watch(Enemies());
        const glm::vec3 ahead = from + glm::normalize(to - from) * 3.5f;
        EXPECT_EQ(lookout.SafeToStay(world.scene(), ahead), c.aheadSafe) << c.what;
    }
}

struct ApproachCase {
    const char* what;
    glm::vec3 from, to;
    float atLeast, below;  // the nearest approach lies between these, in metres
};

TEST_F(LookoutTest, TheNearestApproachIsHowCloseAnEnemyComesToTheWay) {
    lookout.Watch(Enemies());
    const glm::vec3 stalker = Enemy("Stalker").node().position();
    const ApproachCase cases[] = {
        {"right past the stalker", stalker + glm::vec3(0, 0, -2.0f), stalker + glm::vec3(2.0f, 0, 0), 0,
         1.5f},
        {"across the foyer", {12.5f, 0, 2.0f}, {16.0f, 0, 1.5f}, 5.0f, 100.0f},
    };
    for (const ApproachCase& c : cases) {
        const float nearest = lookout.NearestApproach(Way(c.from, c.to).corners, 6.0f);
        EXPECT_GE(nearest, c.atLeast) << c.what;
        EXPECT_LT(nearest, c.below) << c.what;
    }
}

}  // namespace
