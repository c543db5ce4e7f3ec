// A mover for agents whose walking the animator drives: it takes over the brain's move requests, plans a
// navigation path to each requested point and feeds the animator a forward speed and a turning value.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/nav/nav_mesh_path.h"
#include "engine/ref.h"

namespace engine {
class Animator;
class Node;
}  // namespace engine

namespace Mindrel {

class StateMachineNavMeshPathScript : public engine::Component {
public:
    // Found on this object or below it when it starts, if unset.
    engine::Ref<engine::Animator> stateMachineAnimator;
    std::string speedVariable = "Speed";
    std::string directionVariable = "Direction";
    float rotationLerpRate = 5;
    float minDistanceMoveThreshold = 3;
    // The brain's body, taken when it starts.
    engine::Ref<engine::Node> stateMachineTransform;
    engine::NavMeshPath navMeshPath;
    float movementSpeed = 0;
    float rotationSpeed = 0;
    float h = 0;  // turning value, -1..1
    float v = 0;  // forward value, 0.2..1
    int curPoint = 0;

    // Becomes the brain's only external mover; without a brain on this object, one error line.
    void Start() override;
    // The brain's move request: plans a path from the body to the point over areas 0 to 7.
    void OnNewDestination(glm::vec3 targetPoint, float newMovementSpeed, float newRotationSpeed);
    void Update() override;
    void DrawGizmos(engine::Gizmos& gizmos) const override;

    // The path corner steered to, in the body's space; the body's world position without a corner.
    glm::vec3 GetCharacterOffsetVector();
    bool ShouldTurn(glm::vec3 offsetVector) const;
    float GetTurnValue(glm::vec3 offsetVector) const;
    bool ShouldMoveForward(glm::vec3 offsetVector) const;
};

void RegisterStateMachineNavMeshPathScriptTypes();

}  // namespace Mindrel
