// The chasing state: steers the agent toward a pinned target or the nearest tagged node, and leaves on
// arrival, when its finder has no list, or when the agent has stopped moving.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "agent/base_state.h"
#include "agent/states/movement_check.h"
#include "engine/nav/nav_mesh_path.h"
#include "engine/ref.h"

namespace engine {
class Gizmos;
class NavMeshAgent;
class Node;
}  // namespace engine

namespace Mindrel {

// What a frame reads comes first, within one line: the target, the point sought, the reach, the modes and
// the stall test.
class SeekState : public BaseState {
public:
    // A pinned target stays set when the state ends; triggers pin one by setting both fields before the
    // switch.
    engine::Ref<engine::Node> seekTarget;
    bool specifySeekTarget = false;
    bool encircleTarget = false;
    // Head for the end of a path planned toward the target, to come as close as possible to a target that
    // cannot be reached. Cleared for good at entry when the agent has no navigation agent.
    bool getAsCloseAsPossible = false;

private:
    glm::vec3 targetPosition{0};
    float sqrDistanceToTargetThreshold = 1;
    MovementCheck movementCheck;
    glm::vec3 encircleOffset{0};

public:
    engine::Ref<BaseState> seekTargetReachedState;
    engine::Ref<BaseState> noSeekTargetFoundState;
    // Reach radius around the sought point, and the radius of the encircle circle.
    float distanceToTargetThreshold = 0.25f;
    bool destroyTargetWhenReached = false;
    engine::Ref<BaseState> noMovementState;

    std::string DefaultDisplayName() const override { return "Seek"; }
    void Init(Mindrels& fsm) override;
    bool Reason(Mindrels& fsm) override;
    void Action(Mindrels& fsm) override;
    void StateEnded(Mindrels& fsm) override;
    // The point to head for: the target (plus the encircle offset), or in the as-close mode the end of the
    // path planned in the previous call. Also asked by an attack state that inherits this movement.
    glm::vec3 GetNextMovement(Mindrels& fsm) override;
    virtual float GetSquareDistanceThreshold() const;

    glm::vec3 GetTargetPosition() const;
    glm::vec3 GetEncircleOffset() const;
    void HandleTargetReached(Mindrels& fsm);
    bool HasMovement(glm::vec3 currentPosition);
    // Plans the path toward the target at most once per checkInterval of real time.
    void RecalculatePath();

    // A red sphere at the sought point.
    void DrawGizmos(engine::Gizmos& gizmos) const override;

private:
    // Nearest node of the finder's list; false when the finder has no list at all.
    bool SearchTarget(Mindrels& fsm);
    void PlanPath();

    engine::Ref<engine::NavMeshAgent> navMeshAgent;
    engine::NavMeshPath navMeshPath;
    float checkInterval = 1;
    float nextCheck = 0;
};

void RegisterSeekStateTypes();

}  // namespace Mindrel
