/*
 * Times attacks by the cycle of one animator layer, so that a hit falls at a chosen point of the
 * entry animation. Waking finds the animator, entry clears the remembered position, and the attack
 * handler compares that position with the layer's current one. The reload routine polls the same
 * layer until its cycle has finished, then calls FinishReload. Both ask HasAnimatorLayer first,
 * because the animator is used without a further test after it.
 */
#include "agent/states/state_machine_attack_state.h"

#include <string>

#include "agent/mindrels.h"
#include "engine/log.h"
#include "engine/media/animator.h"
#include "engine/node.h"
#include "engine/registration.h"
#include "engine/scene_object.h"
#include "engine/type_registry.h"

namespace Mindrel {

// A state object without a parent searches from its own object down.
void StateMachineAttackState::Wake() {
    AttackState::Wake();
    engine::Node& searchRoot = node().parent() ? *node().parent() : node();
    if (!animator) {
        animator = searchRoot.object().GetComponentInChildren<engine::Animator>();
    }
    const std::string className = type() ? type()->shortName() : "StateMachineAttackState";
    if (!animator) {
        log().Warning("No animator found below '" + searchRoot.name() +
                      "': an Animator component must be attached when using " + className);
    } else if (!HasAnimatorLayer()) {
        log().Warning("The animator of '" + animator->object().name() + "' has no layer " +
                      std::to_string(stateMachineLayerIndex) + " for " + className);
    }
}

void StateMachineAttackState::Init(Mindrels& fsm) {
    // A position left from an earlier visit would hide the first crossing: with attackPoint 0.5, a
    // leftover 0.8 would make a first reading of 0.6 miss its attack.
    prevNormalizedTime = 0;
    AttackState::Init(fsm);
}

void StateMachineAttackState::HandleAnimationAttackMode(Mindrels& fsm, engine::Node* target) {
    const std::string& entryName = FirstAnimationName();
    if (!HasAnimatorLayer() || !scriptWithAttackMethod || methodName.empty() || entryName.empty()) {
        return;
    }
    const engine::AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(stateMachineLayerIndex);
    const int hash = engine::Animator::StringToHash(entryName);
    // Either hash matches, so the entry name may be a full path or a short name. While another
    // state plays, prevNormalizedTime keeps the last position seen in the entry animation.
    if (hash != info.fullPathHash && hash != info.shortNameHash) {
        return;
    }
    // No wrap test: a frame that wraps and passes the attack point at once does not attack.
    const float position = CyclePosition(info.normalizedTime);
    // With attackPoint 0.5, readings of 0.4 and then 0.6 attack once; a following 0.7 does not,
    // since the remembered position is by then 0.6.
    if (position > attackPoint && prevNormalizedTime < attackPoint) {
        Attack(fsm, target);
    }
    prevNormalizedTime = position;
}

// Whatever state the animator plays, its cycle ending releases the reload.
engine::Routine StateMachineAttackState::ChangeStateWhenAnimationFinished(Mindrels& fsm) {
    // Both are taken before the first wait, so FinishReload learns which state the reload began in
    // even if the agent has switched meanwhile.
    const engine::Ref<Mindrels> brain(fsm);
    const engine::Ref<BaseState> startedIn(fsm.currentState());
    co_await engine::NextFrame{};
    // The layer is tested again after each wait, so an animator that goes away in mid-cycle ends
    // the loop instead of being queried.
    while (HasAnimatorLayer() && !CycleFinished(LayerCyclePosition())) {
        co_await engine::NextFrame{};
    }
    FinishReload(brain, startedIn);
}

bool StateMachineAttackState::HasAnimatorLayer() const {
    return animator && stateMachineLayerIndex >= 0 && stateMachineLayerIndex < animator->layerCount();
}

float StateMachineAttackState::LayerCyclePosition() const {
    return CyclePosition(animator->GetCurrentAnimatorStateInfo(stateMachineLayerIndex).normalizedTime);
}

void RegisterStateMachineAttackStateTypes() {
    engine::Register<StateMachineAttackState>("Mindrel.StateMachineAttackState")
        .Base<AttackState>()
        .Field("animator", &StateMachineAttackState::animator,
               "the animator whose current state paces the attacks; found at waking when unset")
        .Field("stateMachineLayerIndex", &StateMachineAttackState::stateMachineLayerIndex,
               "the animator layer whose state is read");
}

}  // namespace Mindrel
