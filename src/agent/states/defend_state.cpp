/*
 * Holds the agent in place while the state is active and brackets that time with a flag on the
 * brain and two messages. Entry sets isDefending before the start message goes out, and leaving
 * clears it before the end message, so a receiver that reads the flag finds it already up to date.
 */
#include "agent/states/defend_state.h"

#include <any>

#include "agent/mindrels.h"
#include "engine/message.h"
#include "engine/node.h"
#include "engine/registration.h"
#include "engine/scene_object.h"

namespace Mindrel {

void DefendState::Init(Mindrels& fsm) {
    fsm.isDefending = true;
    Notify(startDefendMethodName);
    fsm.PlayAudio();
}

bool DefendState::Reason(Mindrels&) {
    return true;
}

void DefendState::Action(Mindrels& fsm) {
    fsm.MoveAgent(fsm.node().position(), 0, 0, nullptr);
}

void DefendState::StateEnded(Mindrels& fsm) {
    CooldownableState::StateEnded(fsm);
    fsm.isDefending = false;
    Notify(endDefendMethodName);
}

void DefendState::Notify(const std::string& methodName) {
    if (defensiveCallScript && !methodName.empty()) {
        // The pointer travels inside a std::any, so the receiver has to cast to exactly
        // DefendState*; a base class pointer type does not match.
        engine::SendMessage(defensiveCallScript->object(), methodName, std::any(this), true);
    }
}

void RegisterDefendStateTypes() {
    engine::Register<DefendState>("Mindrel.DefendState")
        .Base<CooldownableState>()
        .Field("defensiveBonus", &DefendState::defensiveBonus,
               "a value for the receiver of the defend messages; not read by the package")
        .Field("defensiveCallScript", &DefendState::defensiveCallScript,
               "receiver of the two defend messages (its object gets them)")
        .Field("startDefendMethodName", &DefendState::startDefendMethodName, "message sent on entry")
        .Field("endDefendMethodName", &DefendState::endDefendMethodName, "message sent on leaving");
}

}  // namespace Mindrel
