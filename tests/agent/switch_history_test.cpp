// The switch history: every completed switch of each brain it follows, in frame order with the trigger
// that made it, printed per agent; agents of one name told apart; a brain destroyed keeps its history.
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "agent/agent_arena.h"
#include "agent/mindrels.h"
#include "agent/probes.h"
#include "agent/switch_history.h"

namespace {

using agent_test::kLoneBrain;
using agent_test::PlainState;
using agent_test::ProbeTrigger;

class SwitchHistoryTest : public agent_test::AgentArena {
protected:
    SwitchHistoryTest() : AgentArena(kLoneBrain) {}
};

TEST_F(SwitchHistoryTest, RecordsEachAgentsSwitchesWithTheirFramesAndTriggers) {
    PlainState& patrol = AddState("Patrol");
    PlainState& unnamed = AddState("");
    ProbeTrigger& seen = AddTrigger();
    seen.transitionState = unnamed;
    patrol.triggers = {seen};
    brain->initialState = patrol;
    Mindrel::Mindrels& first = *brain;
    MakeEnemy({5, 0, 0}, false);  // a second "Enemy", which stays in its one state
    brain->initialState = AddState("Idle");

    Mindrel::SwitchHistory history;
    history.Follow(*scene);
    history.Follow(*scene);  // a brain followed twice is recorded once
    Frames(2);
    seen.condition = true;
    Frames(1);
    first.ChangeActiveState(&patrol);
    scene->Destroy(first.object());
    Frames(1);

    std::ostringstream out;
    history.Write(out);
    EXPECT_EQ(out.str(),
              "Enemy\n"
              "  frame 1 at 0.017 s: none -> Patrol\n"
              "  frame 3 at 0.050 s: Patrol -> Plain (Probe Trigger)\n"
              "  frame 3 at 0.050 s: Plain -> Patrol\n"
              "Enemy #2\n"
              "  frame 1 at 0.017 s: none -> Idle\n");
    ASSERT_EQ(history.agents().size(), 2u);
    EXPECT_EQ(history.agents()[0].switches[1].text, "Patrol -> Plain (Probe Trigger)");
}

}  // namespace
