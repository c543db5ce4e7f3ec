// The backing-off state: the agent keeps facing the nearest player and walks to a point a fixed distance
// from the player on the line through itself, then switches on; stuck on the way, it returns to the state
// it came from.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "agent/base_state.h"
#include "agent/states/movement_check.h"
#include "engine/ref.h"

namespace engine {
class Gizmos;
class NavMeshAgent;
class Node;
}  // namespace engine

namespace Mindrel {

class StepBackState : public BaseState {
public:
    engine::Ref<BaseState> nextState;
    // How far from the player the step-back point lies.
    float distance = 3;
    // Arrival radius around the step-back point (a plain distance, not a square).
    float stopThreshold = 0.1f;

    std::string DefaultDisplayName() const override { return "StepBackState"; }
    void Init(Mindrels& fsm) override;
    bool Reason(Mindrels& fsm) override;
    void Action(Mindrels& fsm) override;
    void StateEnded(Mindrels&) override {}
    bool HasMovement(glm::vec3 currentPosition);

    // A red sphere at the step-back point.
    void DrawGizmos(engine::Gizmos& gizmos) const override;

private:
    // Faces the player and moves toward the step-back point recomputed from the player's position.
    void StepAwayFrom(Mindrels& fsm, const engine::Node& from);

    engine::Ref<engine::NavMeshAgent> navMeshAgent;
    glm::vec3 targetPosition{0};
    engine::Ref<engine::Node> player;
    glm::vec3 direction{0};
    // The stall memory is never reset at entry: a standing sample of an earlier visit counts.
    MovementCheck movementCheck;
};

void RegisterStepBackStateTypes();

}  // namespace Mindrel
