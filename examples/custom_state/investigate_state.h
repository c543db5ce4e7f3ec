// A state of the game's own: walks to a point of interest that a trigger handed over, looks around there for
// a while, then goes on to `doneState`.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "agent/base_state.h"
#include "engine/ref.h"

namespace Guards {

class InvestigateState : public Mindrel::BaseState {
public:
    float arriveDistance = 0.5f;
    float lookAroundTime = 2;
    float lookAroundSpeed = 90;  // degrees a second
    engine::Ref<Mindrel::BaseState> doneState;

    // A trigger calls this before it switches here.
    void SetPointOfInterest(glm::vec3 point) { pointOfInterest_ = point; }

    std::string DefaultDisplayName() const override { return "Investigate"; }
    void Init(Mindrel::Mindrels& fsm) override;
    bool Reason(Mindrel::Mindrels& fsm) override;
    void Action(Mindrel::Mindrels& fsm) override;
    void StateEnded(Mindrel::Mindrels& fsm) override;

private:
    bool Arrived(const Mindrel::Mindrels& fsm) const;

    glm::vec3 pointOfInterest_{0};
    float lookingSince_ = -1;  // game time of the arrival; negative while on the way
};

void RegisterInvestigateState();

}  // namespace Guards
