/*
 * Tests how one agent's call for help reaches others: entering the get-help state looks for
 * objects tagged "Enemy" inside a radius, puts each willing agent into its help state and gives it
 * a point to come to. The caller is built first; every agent made later takes over the shared
 * `brain` and `enemy`, so a test that needs a helper's brain saves it right after adding the
 * helper. Calls go out only after a first frame has started the brains.
 */
#include <gtest/gtest.h>

#include "agent/agent_arena.h"
#include "engine/registration.h"

namespace agent_test {
namespace {

using Mindrel::GetHelpState;
using Mindrel::HelpState;

// Receives the caller's "OnGetHelp".
class HelpListener : public engine::Component {
public:
    int calls = 0;
    void OnGetHelp() { ++calls; }
};

class GetHelpStateTest : public AgentArena {
protected:
    static void SetUpTestSuite() {
        engine::Register<HelpListener>("Tests.HelpListener").Operation("OnGetHelp", &HelpListener::OnGetHelp);
    }
    void SetUp() override {
        MakeEnemy({0, 0, 0}, false, "Caller");
        caller = brain;
        getHelp = &AddState<GetHelpState>("GetHelp");
        getHelp->helpTag = "Enemy";
        getHelp->helpRadius = 10;
        after = &AddState("After");
        getHelp->changeToState = after;
    }
    // Another tagged agent with a help state; returns its help state.
    HelpState& AddHelper(const std::string& name, glm::vec3 position) {
        MakeEnemy(position, false, name);
        enemy->SetTag("Enemy");
        HelpState& help = AddState<HelpState>("Help");
        return help;
    }
    void CallForHelp() {
        Frames(1);  // every brain enters its "Wait" state; game time is past 0, so GetHelp can be entered
        caller->ChangeActiveState(getHelp);
    }

    Mindrel::Mindrels* caller = nullptr;
    GetHelpState* getHelp = nullptr;
    PlainState* after = nullptr;
};

TEST_F(GetHelpStateTest, CallsTaggedAgentsStrictlyInsideTheRadiusToItsSpotAtTheirHeight) {
    // Seen from the caller's later spot (1, 0, -1), this helper is off by (2, 2, 5), about 5.7
    // units, well inside the radius of 10.
    HelpState& near = AddHelper("Near", {3, 2, 4});
    Mindrel::Mindrels* nearBrain = brain;
    HelpState& edge = AddHelper("Edge", {11, 0, -1});  // exactly at the radius: not called
    Mindrel::Mindrels* edgeBrain = brain;
    caller->node().SetPosition({1, 0, -1});
    // A marker value that a call would overwrite, so the check below also catches a point handed
    // out without a state change.
    edge.helpPoint = {7, 7, 7};

    CallForHelp();

    EXPECT_EQ(nearBrain->currentState(), &near);
    // x and z come from the caller, but y = 2 is the helper's own height.
    EXPECT_EQ(near.helpPoint, glm::vec3(1, 2, -1));
    EXPECT_EQ(edgeBrain->currentState()->name, "Wait");
    EXPECT_EQ(edge.helpPoint, glm::vec3(7, 7, 7));
}

TEST_F(GetHelpStateTest, ARadiusThatIsNotPositiveCallsNobody) {
    // Three units away, so comparing squares alone would call it for a radius of -5, since 9 < 25.
    HelpState& near = AddHelper("Near", {0, 0, 3});
    Mindrel::Mindrels* nearBrain = brain;
    Frames(1);
    for (const float radius : {0.0f, -5.0f}) {
        SCOPED_TRACE(radius);
        getHelp->helpRadius = radius;
        caller->ChangeActiveState(getHelp);
        EXPECT_NE(nearBrain->currentState(), &near);
        caller->ChangeActiveState(after);
        Frames(1);  // past the cooldown that started as the call ended
    }
}

TEST_F(GetHelpStateTest, SkipsObjectsWithoutABrainOrWithoutAWillingHelpState) {
    scene->Create("Crate").SetTag("Enemy");  // tagged, no brain
    MakeEnemy({2, 0, 0}, false, "NoHelpState");
    enemy->SetTag("Enemy");
    Mindrel::Mindrels* plain = brain;
    HelpState& picky = AddHelper("Picky", {0, 0, 2});
    picky.helpCondition = Mindrel::HelpCondition::WhenInSpecificStates;  // and an empty list
    Mindrel::Mindrels* pickyBrain = brain;

    CallForHelp();

    EXPECT_EQ(plain->currentState()->name, "Wait");
    EXPECT_EQ(pickyBrain->currentState()->name, "Wait");
    // Tagged objects that cannot help are passed over quietly, not reported as errors.
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error), 0u);
}

TEST_F(GetHelpStateTest, OffersHelpToItselfWhenItCarriesTheHelpTag) {
    caller->object().SetTag("Enemy");
    statesObject = &scene->Create("CallerStates", &caller->node());
    HelpState& own = statesObject->AddComponent<HelpState>();
    own.name = "Help";
    caller->states.emplace_back(own);
    caller->node().SetPosition({2, 1, 3});

    CallForHelp();
    // Its distance to itself is 0, so it is inside the radius, and the switch made during its own
    // entry into GetHelp holds.
    EXPECT_EQ(caller->currentState(), &own);
    EXPECT_EQ(own.helpPoint, glm::vec3(2, 1, 3));
}

TEST_F(GetHelpStateTest, SendsOnGetHelpLastsItsTimeAndGoesOn) {
    auto& listener = caller->object().AddComponent<HelpListener>();
    getHelp->stateDuration = 0.5f;
    CallForHelp();
    EXPECT_EQ(listener.calls, 1);
    // The checks at 0.45 s and 0.55 s bracket the duration of 0.5 s, leaving room for frame
    // rounding.
    world.RunFor(0.45f, kFrame);
    EXPECT_EQ(caller->currentState(), getHelp);
    world.RunFor(0.1f, kFrame);
    EXPECT_EQ(caller->currentState(), after);
}

TEST_F(GetHelpStateTest, WithoutAStateToGoOnToItStays) {
    getHelp->changeToState = nullptr;
    CallForHelp();
    world.RunFor(2, kFrame);
    EXPECT_EQ(caller->currentState(), getHelp);
}

TEST_F(GetHelpStateTest, StartsItsCooldownWhenItEnds) {
    getHelp->cooldownTime = 1;
    getHelp->stateDuration = 0;
    CallForHelp();
    Frames(2);
    ASSERT_EQ(caller->currentState(), after);
    caller->ChangeActiveState(getHelp);
    // The cooldown of 1 s began when the state ended, at most two frames ago, so this entry is
    // refused and the brain stays where it was.
    EXPECT_EQ(caller->currentState(), after);
    world.RunFor(1.05f, kFrame);
    caller->ChangeActiveState(getHelp);
    EXPECT_EQ(caller->currentState(), getHelp);
}

}  // namespace
}  // namespace agent_test
