// Walks the agent to random floor points found by casting rays ahead of its eye, within a distance of an
// anchor, and picks a new point once the old one is reached or the agent is stuck.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "agent/base_state.h"
#include "agent/states/movement_check.h"
#include "engine/layer_mask.h"
#include "engine/ref.h"

namespace engine {
class Gizmos;
class Node;
}  // namespace engine

namespace Mindrel {

class WanderState : public BaseState {
public:
    static constexpr float sqrDistanceToTargetThreshold = 1.0f;

    // Layers whose objects count as floor; with none no point is ever accepted.
    engine::LayerMask floorLayers = 0;
    // Not read: the anchor limit applies whenever there is an anchor.
    bool stayCloseToPoint = false;
    // Without an anchor the agent wanders without a distance limit (a warning at each entry says so).
    engine::Ref<engine::Node> anchorPoint;
    float maxDistanceFromAnchor = 0;

    std::string DefaultDisplayName() const override { return "WanderState"; }
    void Init(Mindrels& fsm) override;
    bool Reason(Mindrels& fsm) override;
    void Action(Mindrels& fsm) override;
    void StateEnded(Mindrels& fsm) override;
    glm::vec3 GetNextMovement(Mindrels& fsm) override;

    // A red sphere at the wander target.
    void DrawGizmos(engine::Gizmos& gizmos) const override;

private:
    // Rays 5, then 3, then 1 unit ahead (10 tries each); when all fail the state's object turns by 90
    // degrees and its own position is the target.
    glm::vec3 GetTargetPoint(Mindrels& fsm);
    bool FindAPoint(glm::vec3 start, float distance, glm::vec3& newPoint);
    bool IsFloor(const engine::Node& hitNode) const;
    bool WithinAnchorDistance(glm::vec3 point) const;
    void TurnAside();

    glm::vec3 targetPosition{0};
    // previousPosition, previousNoMovementDistance, nextCheckHasMovement: the stuck test.
    MovementCheck movementCheck;
};

void RegisterWanderStateTypes();

}  // namespace Mindrel
