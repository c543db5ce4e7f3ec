/*
 * Walks an agent to helpPoint and hands over to helpPointReachedState once it is near enough.
 * Reason makes the arrival test and Action walks toward the same point, so a caller has to write
 * helpPoint before the state reasons for the first time. CanHelp stands apart from that cycle: it
 * looks at the brain's current state and tells whether the agent would answer a call.
 */
#include "agent/states/help_state.h"

#include <algorithm>

#include "agent/mindrels.h"
#include "engine/math.h"
#include "engine/node.h"
#include "engine/registration.h"

namespace Mindrel {

void HelpState::Init(Mindrels& fsm) {
    fsm.PlayAudio();
}

bool HelpState::Reason(Mindrels& fsm) {
    // Compared squared, so a distance that is not positive is never reached.
    const float squareDistance = engine::SquaredDistance(fsm.node().position(), helpPoint);
    // A negative distance would square to a positive reach (-2 gives 4), so it is replaced by 0,
    // which the strict comparison below cannot pass.
    const float squareReach =
        withinHelpPointDistance > 0 ? withinHelpPointDistance * withinHelpPointDistance : 0;
    // With no follow-up state set, the agent stays in this state even at the point.
    if (squareDistance < squareReach && helpPointReachedState) {
        fsm.ChangeActiveState(helpPointReachedState.get());
        return false;
    }
    return true;
}

void HelpState::Action(Mindrels& fsm) {
    fsm.MoveAgent(helpPoint, movementSpeed, rotationSpeed, nullptr);
}

void HelpState::StateEnded(Mindrels&) {}

bool HelpState::CanHelp(Mindrels& fsm) {
    if (helpCondition == HelpCondition::AlwaysHelp) {
        return true;
    }
    const BaseState* current = fsm.currentState();
    // No current state counts as no match, and unset entries of the list are passed over.
    return current &&
           std::any_of(helpStates.begin(), helpStates.end(),
                       [current](const engine::Ref<BaseState>& s) { return s && s->name == current->name; });
}

void RegisterHelpStateTypes() {
    engine::RegisterEnum<HelpCondition>({{HelpCondition::AlwaysHelp, "AlwaysHelp"},
                                         {HelpCondition::WhenInSpecificStates, "WhenInSpecificStates"}});
    engine::Register<HelpState>("Mindrel.HelpState")
        .Base<BaseState>()
        .Field("helpCondition", &HelpState::helpCondition,
               "when the agent answers a call for help: always, or only in helpStates")
        .Field("helpStates", &HelpState::helpStates,
               "states in which the agent answers, with WhenInSpecificStates")
        .Field("withinHelpPointDistance", &HelpState::withinHelpPointDistance,
               "distance at which the help point counts as reached")
        .Field("helpPoint", &HelpState::helpPoint, "point to walk to; written by the caller")
        .Field("helpPointReachedState", &HelpState::helpPointReachedState,
               "state switched to at the help point");
}

}  // namespace Mindrel
