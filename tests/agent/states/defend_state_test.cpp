/*
 * Switches an enemy in and out of its defend state and checks the brain's defending flag, the
 * messages sent to a receiver, and the cooldown. The state calls the receiver's operations by name
 * and passes itself along, so the receiver can read the bonus from it. Set-up leaves both names
 * empty, and each test fills in those it needs.
 */
#include <gtest/gtest.h>

#include "agent/agent_arena.h"
#include "engine/registration.h"

namespace agent_test {
namespace {

using Mindrel::DefendState;

// Hears the defend messages and reads the bonus from the state they carry.
class Shield : public engine::Component {
public:
    std::vector<std::string> heard;
    float bonus = 0;
    void Raise(DefendState* state) {
        heard.push_back("Raise");
        bonus = state->defensiveBonus;
    }
    void Lower(DefendState*) { heard.push_back("Lower"); }
};

class DefendStateTest : public AgentArena {
protected:
    // Operations are looked up by their registered names, so the receiver is registered once,
    // before the first test of the suite.
    static void SetUpTestSuite() {
        engine::Register<Shield>("Tests.Shield")
            .Operation("Raise", &Shield::Raise)
            .Operation("Lower", &Shield::Lower);
    }
    void SetUp() override {
        MakeEnemy({1, 0, 1}, false);
        defend = &AddState<DefendState>("Defend");
        shield = &scene->Create("ShieldHolder").AddComponent<Shield>();
        defend->defensiveCallScript = *shield;
        defend->defensiveBonus = 3;
        // Lets the brain start, so that the tests can switch states directly.
        Frames(1);
    }

    DefendState* defend = nullptr;
    Shield* shield = nullptr;
};

TEST_F(DefendStateTest, MarksTheBrainTellsTheReceiverAndStandsStill) {
    defend->startDefendMethodName = "Raise";
    defend->endDefendMethodName = "Lower";
    brain->ChangeActiveState(defend);
    EXPECT_TRUE(brain->isDefending);
    EXPECT_EQ(shield->heard, (std::vector<std::string>{"Raise"}));
    EXPECT_FLOAT_EQ(shield->bonus, 3);

    // Moved after entry, and the destination follows to (5, 0, 5): standing still means wherever
    // the agent is now, unlike the dead state, which keeps the entry position.
    enemy->node().SetPosition({5, 0, 5});
    Frames(1);
    EXPECT_EQ(brain->currentDestination(), glm::vec3(5, 0, 5));

    brain->ChangeActiveState(wait);
    EXPECT_FALSE(brain->isDefending);
    EXPECT_EQ(shield->heard, (std::vector<std::string>{"Raise", "Lower"}));
}

TEST_F(DefendStateTest, EmptyNamesSendNothingButStillDefend) {
    brain->ChangeActiveState(defend);
    EXPECT_TRUE(brain->isDefending);
    brain->ChangeActiveState(wait);
    EXPECT_TRUE(shield->heard.empty());
    // An empty name counts as no message, not as an operation that is missing.
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error), 0u);
}

TEST_F(DefendStateTest, AReceiverWithoutTheOperationIsReported) {
    defend->startDefendMethodName = "Brace";
    brain->ChangeActiveState(defend);
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error), 1u);
}

TEST_F(DefendStateTest, StartsItsCooldownWhenItEnds) {
    defend->cooldownTime = 1;
    brain->ChangeActiveState(defend);
    brain->ChangeActiveState(wait);
    world.RunFor(0.5f, kFrame);
    // Refused at 0.5 s of a 1 s cooldown. The next try comes at 1.1 s and succeeds, so the refused
    // one did not restart the cooldown.
    brain->ChangeActiveState(defend);
    EXPECT_EQ(brain->currentState(), wait);
    world.RunFor(0.6f, kFrame);
    brain->ChangeActiveState(defend);
    EXPECT_EQ(brain->currentState(), defend);
}

}  // namespace
}  // namespace agent_test
