// The attack state for agents animated by the state-machine animator: attacks are paced by the animator's
// current state passing the attack point, and the reload waits for that state's cycle to end.
#pragma once

#include <string>

#include "agent/states/attack_state.h"
#include "engine/ref.h"

namespace engine {
class Animator;
}

namespace Mindrel {

class StateMachineAttackState : public AttackState {
public:
    // Taken from the scene, else the first animator below the parent of the state's own node.
    engine::Ref<engine::Animator> animator;
    int stateMachineLayerIndex = 0;

    std::string DefaultDisplayName() const override { return "State Machine Attack"; }
    // The attack state's wake step, then the animator search. Without an animator, or with a layer index
    // the animator does not have, one warning line; the state then never paces attacks by the animation.
    void Wake() override;
    void Init(Mindrels& fsm) override;
    void HandleAnimationAttackMode(Mindrels& fsm, engine::Node* target) override;
    // Without a usable animator there is no cycle to wait for: the switch comes after one frame.
    engine::Routine ChangeStateWhenAnimationFinished(Mindrels& fsm) override;

private:
    // An animator with the layer stateMachineLayerIndex.
    bool HasAnimatorLayer() const;
    float LayerCyclePosition() const;

    float prevNormalizedTime = 0;
};

void RegisterStateMachineAttackStateTypes();

}  // namespace Mindrel
