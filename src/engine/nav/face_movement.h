// Turns its node about the vertical toward where the navigation agent on it or above it walks. For a body
// whose agent leaves the turning to someone else (a brain that sets the agent's angularSpeed to 0): put this
// on a child that carries the model and the eyes, and the enemy faces and looks where it goes.
#pragma once

#include "engine/component.h"
#include "engine/ref.h"

namespace engine {

class NavMeshAgent;

class FaceMovement : public Component {
public:
    float turnSpeed = 360;  // degrees per second; 0 or less: never turned

    void Start() override;
    void LateUpdate() override;

private:
    Ref<NavMeshAgent> agent_;
};

void RegisterFaceMovementTypes();

}  // namespace engine
