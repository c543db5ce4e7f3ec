/*
 * Walks to the point, then turns on the spot, with lookingSince_ alone telling the two phases
 * apart. Action stores the arrival time in it, and Reason compares that with the clock to decide
 * when to leave. Init and StateEnded both clear it, so no arrival time carries over into a later
 * visit.
 */
#include "investigate_state.h"

#include "agent/mindrels.h"
#include "engine/clock.h"
#include "engine/node.h"
#include "engine/registration.h"

namespace Guards {

void InvestigateState::Init(Mindrel::Mindrels&) {
    lookingSince_ = -1;
}

bool InvestigateState::Reason(Mindrel::Mindrels& fsm) {
    // The sign test comes first because -1 would otherwise pass as an early arrival. Arriving at
    // 10 s with the default 2 s makes this true from 12 s on; without a doneState the guard goes
    // on looking.
    const bool doneLooking = lookingSince_ >= 0 && time().time() - lookingSince_ >= lookAroundTime;
    if (doneLooking && doneState) {
        fsm.ChangeActiveState(doneState.get());
        return false;  // switched away: no action this frame
    }
    return true;
}

void InvestigateState::Action(Mindrel::Mindrels& fsm) {
    if (lookingSince_ < 0 && Arrived(fsm)) {
        lookingSince_ = time().time();
    }
    // Tested again because the arrival may have just been noted, in which case the turn starts
    // this same frame.
    if (lookingSince_ < 0) {
        // Speeds honour the game's difficulty, like the package's own states.
        fsm.MoveAgent(pointOfInterest_, movementSpeed * difficulty, rotationSpeed);
        return;
    }
    fsm.MoveAgent(fsm.node().position(), 0, rotationSpeed);
    fsm.node().Rotate({0, lookAroundSpeed * time().deltaTime, 0});
}

void InvestigateState::StateEnded(Mindrel::Mindrels&) {
    lookingSince_ = -1;
}

bool InvestigateState::Arrived(const Mindrel::Mindrels& fsm) const {
    const glm::vec3 offset = pointOfInterest_ - fsm.node().position();
    // Height is left out: an offset of (0.3, 2, 0.3) gives 0.18, within the default 0.25.
    return offset.x * offset.x + offset.z * offset.z <= arriveDistance * arriveDistance;
}

void RegisterInvestigateState() {
    // Base<> lets scene files set the fields every state has (name, triggers, movementSpeed, ...).
    engine::Register<InvestigateState>("Guards.InvestigateState")
        .Base<Mindrel::BaseState>()
        .Field("arriveDistance", &InvestigateState::arriveDistance, "how near the point counts as there")
        .Field("lookAroundTime", &InvestigateState::lookAroundTime,
               "game seconds it looks around at the point")
        .Field("lookAroundSpeed", &InvestigateState::lookAroundSpeed,
               "degrees a second it turns while looking")
        .Field("doneState", &InvestigateState::doneState, "state it goes on to after looking around");
}

}  // namespace Guards
