// The states as scene data: each made by its full name, with its display name, and their settings read by
// name from a scene file.
#include <gtest/gtest.h>

#include "agent/agent_arena.h"

namespace agent_test {
namespace {

// Pairs the name a scene file uses for a state with the name the state shows.
struct NameCase {
    const char* fullName;
    const char* displayName;
};

class StateNameTest : public testing_support::WorldTest, public ::testing::WithParamInterface<NameCase> {};

// Goes the way a scene file does: looks the type up by its full name and adds a component of that
// type to an object. Each pointer is asserted before use, so an unregistered name fails the test
// instead of crashing it.
TEST_P(StateNameTest, EveryStateIsRegisteredWithItsDisplayName) {
    const engine::TypeInfo* type = engine::Types().Find(GetParam().fullName);
    ASSERT_NE(type, nullptr);
    // The component is added through its type information alone, so the cast also proves that the
    // registered type derives from BaseState.
    auto* state = dynamic_cast<Mindrel::BaseState*>(scene->Create("Holder").AddComponent(*type));
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->GetDisplayName(), GetParam().displayName);
}

// Display names follow no single rule, as "Got Hit", "GetHelp" and "WanderState" show, so each is
// written out. The test names drop the first eight characters, "Mindrel.", because GoogleTest
// allows no dot in them: "Mindrel.SeekState" becomes "SeekState". A new state needs its line here
// to be covered.
INSTANTIATE_TEST_SUITE_P(
    States, StateNameTest,
    ::testing::Values(
        NameCase{"Mindrel.ChangeState", "Change"}, NameCase{"Mindrel.DeadState", "Dead"},
        NameCase{"Mindrel.GotHitState", "Got Hit"}, NameCase{"Mindrel.GetHelpState", "GetHelp"},
        NameCase{"Mindrel.HelpState", "Help"}, NameCase{"Mindrel.GetInvisibleState", "Invisible"},
        NameCase{"Mindrel.IdleState", "Idle"}, NameCase{"Mindrel.PatrolState", "Patrol"},
        NameCase{"Mindrel.WanderState", "WanderState"}, NameCase{"Mindrel.ChangeTagState", "Change Tag"},
        NameCase{"Mindrel.DefendState", "Defend"}, NameCase{"Mindrel.FleeState", "Flee"},
        NameCase{"Mindrel.OffMeshLinkState", "Off Mesh Link"}, NameCase{"Mindrel.AttackState", "Attack"},
        NameCase{"Mindrel.StateMachineAttackState", "State Machine Attack"},
        NameCase{"Mindrel.SeekState", "Seek"}, NameCase{"Mindrel.StepBackState", "StepBackState"}),
    [](const auto& info) { return std::string(info.param.fullName).substr(8); });

class StateSceneTest : public AgentArena {};

TEST_F(StateSceneTest, ReadsTheStatesSettingsByName) {
    testing_support::TempFolder data;
    // The brain refers to states that stand further down in the file, so references can only be
    // resolved once the later objects exist. Enums are given by name and vectors as arrays. Fields
    // the scene omits are not checked below.
    const auto file = data.Write("scene.json", R"({"objects": [
      {"id": "points", "name": "Points"},
      {"id": "enemy", "name": "Enemy",
       "components": [{"type": "Mindrel.Mindrels", "initialState": "states:Mindrel.PatrolState",
                       "states": ["states:Mindrel.PatrolState", "states:Mindrel.GotHitState",
                                  "states:Mindrel.FleeState", "states:Mindrel.HelpState"]}]},
      {"id": "states", "name": "States", "parent": "enemy",
       "components": [
         {"type": "Mindrel.PatrolState", "name": "Patrol", "patrolPointsGroup": "points", "patrolMode": "PingPong",
          "continuePatrolMode": "Reset", "useAccurateCornering": true, "corneringError": 4},
         {"type": "Mindrel.GotHitState", "name": "Hit", "hitStateDuration": 0.25, "cooldownTime": 2,
          "changeToState": "states:Mindrel.PatrolState"},
         {"type": "Mindrel.FleeState", "name": "Flee", "fleeMode": "Direction", "fleeDirection": [1, 0, 0],
          "stopFleeDistance": 7},
         {"type": "Mindrel.HelpState", "name": "Help", "helpCondition": "WhenInSpecificStates",
          "helpStates": ["states:Mindrel.FleeState"]}]}]})");
    ASSERT_TRUE(world.LoadScene(file).ok());
    engine::Scene& loaded = world.scene();
    const engine::SceneObject* states = loaded.Find("States");
    ASSERT_NE(states, nullptr);

    const auto* patrol = states->GetComponent<Mindrel::PatrolState>();
    // An object id given for a node field must lead to that object's node.
    EXPECT_EQ(patrol->patrolPointsGroup.get(), &loaded.Find("Points")->node());
    EXPECT_EQ(patrol->patrolMode, Mindrel::PatrolMode::PingPong);
    EXPECT_EQ(patrol->continuePatrolMode, Mindrel::ContinuePatrolMode::Reset);
    EXPECT_TRUE(patrol->useAccurateCornering);
    EXPECT_EQ(patrol->corneringError, 4);

    const auto* hit = states->GetComponent<Mindrel::GotHitState>();
    EXPECT_FLOAT_EQ(hit->hitStateDuration, 0.25f);
    EXPECT_FLOAT_EQ(hit->cooldownTime, 2);
    // Compares addresses: the reference must lead to the very patrol component on this object, not
    // to an equal copy.
    EXPECT_EQ(hit->changeToState.get(), patrol);

    const auto* flee = states->GetComponent<Mindrel::FleeState>();
    EXPECT_EQ(flee->fleeMode, Mindrel::FleeMode::Direction);
    EXPECT_EQ(flee->fleeDirection, glm::vec3(1, 0, 0));
    EXPECT_FLOAT_EQ(flee->stopFleeDistance, 7);

    const auto* help = states->GetComponent<Mindrel::HelpState>();
    EXPECT_EQ(help->helpCondition, Mindrel::HelpCondition::WhenInSpecificStates);
    // The size is asserted first, because the next line reads the first entry and would be out of
    // range on an empty list.
    ASSERT_EQ(help->helpStates.size(), 1u);
    EXPECT_EQ(help->helpStates[0].get(), flee);
}

}  // namespace
}  // namespace agent_test
