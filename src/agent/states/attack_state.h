// The attacking state: every frame it picks the nearest (visible) player, keeps moving, and when the pacing
// allows sends the attack message with an AttackData to a receiver; after a number of attacks it waits for
// the attack animation to finish and switches to a reload state.
#pragma once

#include <string>

#include "agent/cooldownable_state.h"
#include "engine/media/animation.h"
#include "engine/ref.h"
#include "engine/routine.h"

namespace engine {
class Node;
class SkinnedMeshRenderer;
}  // namespace engine

namespace Mindrel {

class AttackState : public CooldownableState {
public:
    // Attacks when the attack animation passes `attackPoint` of its cycle, or at a fixed interval.
    enum class AttackMode { Animation, Interval };

    float attackDamage = 10;
    // Half-width of the spread a receiver draws the damage from.
    float plusOrMinusDamage = 0;
    bool findVisibleTargetsOnly = true;
    // The clip whose length and culling mode are taken at entry in Animation mode.
    std::string attackAnimName;
    float attackPoint = 0.5f;
    // Keep moving as the state the agent came from would, while facing the target.
    bool inheritPreviousStateMovement = false;
    // The attack message `methodName` goes to this component's object; without both no attack happens.
    engine::Ref<engine::Component> scriptWithAttackMethod;
    std::string methodName;
    AttackMode attackBasedOn = AttackMode::Animation;
    float initialAttackTime = 0.5f;
    float attackInterval = 0.5f;
    int attacksBeforeReload = 10;
    // Attacks since the last reload started; runs on across visits.
    int attackCount = 0;
    engine::Ref<BaseState> reloadState;
    engine::Ref<BaseState> noTargetState;

    std::string DefaultDisplayName() const override { return "Attack"; }
    // Finds the agent's skinned body, then refreshes the finder.
    void Wake() override;
    void Init(Mindrels& fsm) override;
    bool Reason(Mindrels& fsm) override;
    void Action(Mindrels& fsm) override;
    // Starts the cooldown and gives the clip animation its culling mode back.
    void StateEnded(Mindrels& fsm) override;

    virtual void HandleAnimationAttackMode(Mindrels& fsm, engine::Node* target);
    // Sends the attack message, plays a sound and counts the attack; the count passing
    // attacksBeforeReload starts the reload.
    virtual void Attack(Mindrels& fsm, engine::Node* target);
    // Waits for the attack animation to finish its cycle, then switches to reloadState if the brain is
    // still in the state that started the wait.
    virtual engine::Routine ChangeStateWhenAnimationFinished(Mindrels& fsm);

    // The nearest player, within sight when findVisibleTargetsOnly; null when there is none.
    engine::Node* GetTarget(Mindrels& fsm);
    void HandleAttack(Mindrels& fsm, engine::Node* target);
    void HandlePreviousStateMovement(Mindrels& fsm, engine::Node* target);
    // The last target found, kept when later frames find none.
    engine::Node* GetLastKnownTarget() const;

protected:
    // Where in its cycle (0..1) an animation is, from a normalised time that counts cycles.
    static float CyclePosition(float normalizedTime);
    // The attack animation has finished its cycle: near its end and past the attack point.
    bool CycleFinished(float position) const { return position >= 0.95f && position >= attackPoint; }
    // The end of the reload wait: the switch happens only if the brain is still in the state it started
    // in.
    void FinishReload(const engine::Ref<Mindrels>& brain, const engine::Ref<BaseState>& startedIn);
    // The name of the first animation entry; empty when there is no entry (or the slot is empty).
    const std::string& FirstAnimationName() const;
    // The pacing position of the previous animation-paced action.
    float previousSamplePosition = 0;

private:
    // The clip of the first animation entry, when the attack animation has one.
    engine::AnimationState* AttackClip() const;
    void FindAttackAnimation(Mindrels& fsm);

    engine::Ref<engine::Node> target;
    engine::Ref<engine::Node> lastKnownTarget;
    float intervalAttackTime = 0;
    engine::Ref<engine::Animation> attackAnimation;
    engine::AnimationCullingType initialCullingType = engine::AnimationCullingType::AlwaysAnimate;
    float animationLength = 0;
    float curAnimPosition = 0;
    engine::Ref<engine::SkinnedMeshRenderer> skinnedMeshRenderer;
    bool goingToReload = false;
};

// What an attack state sends with its attack message: who attacks, from which state, whom. The damage
// settings are read from the attack state when asked.
struct AttackData {
    engine::Ref<Mindrels> fsm;
    engine::Ref<AttackState> attackState;
    engine::Ref<engine::Node> target;

    AttackData() = default;
    AttackData(Mindrels& fsm, AttackState& attackState, engine::Node* target);

    // The attack state's settings now; 0 once the attack state is gone.
    float damage() const;
    float plusOrMinusDamage() const;
};

void RegisterAttackStateTypes();

}  // namespace Mindrel
