/*
 * Keeps the agent facing a target and sends an attack message to a receiver, paced either by an
 * animation's cycle or by a timer. Init prepares the pacing and the first movement; Action then
 * picks a target, turns, moves and attacks on each call. Attack counts its calls, and once the
 * count passes attacksBeforeReload it sets goingToReload, which stops further attacks, and starts
 * a routine that waits for the clip before switching to reloadState. Only Init clears
 * goingToReload, while attackCount carries over from visit to visit.
 */
#include "agent/states/attack_state.h"

#include <any>
#include <cmath>

#include "agent/mindrels.h"
#include "engine/clock.h"
#include "engine/media/renderer.h"
#include "engine/message.h"
#include "engine/node.h"
#include "engine/registration.h"
#include "engine/scene_object.h"

namespace Mindrel {

// The search starts at the root of the hierarchy, so the renderer is found even when it is not
// below this state's own node.
void AttackState::Wake() {
    skinnedMeshRenderer = node().root().object().GetComponentInChildren<engine::SkinnedMeshRenderer>();
    BaseState::Wake();
}

void AttackState::Init(Mindrels& fsm) {
    goingToReload = false;
    curAnimPosition = 0;
    previousSamplePosition = 0;
    // Movement requests of this state are not scaled by the difficulty.
    if (BaseState* previous = fsm.previousState(); inheritPreviousStateMovement && previous) {
        // This first request uses the speeds of this state; later ones, from
        // HandlePreviousStateMovement, use those of the previous state.
        fsm.MoveAgent(previous->GetNextMovement(fsm), movementSpeed, rotationSpeed);
    } else {
        // Asking for the agent's own node at speed 0 makes it stand still.
        fsm.MoveAgent(&fsm.node(), 0, rotationSpeed);
    }
    if (attackBasedOn == AttackMode::Interval) {
        // A point in game time, not a duration: entry at 10 with an initialAttackTime of 2 allows
        // the first attack once the time is past 12.
        intervalAttackTime = time().time() + initialAttackTime;
    } else if (attackBasedOn == AttackMode::Animation) {
        FindAttackAnimation(fsm);
    }
}

// The culling mode is remembered whenever a clip animation is found, so that the end of the state puts
// back what the animation had even when this visit found no attack clip and changed nothing.
void AttackState::FindAttackAnimation(Mindrels& fsm) {
    attackAnimation = fsm.object().GetComponentInChildren<engine::Animation>();
    // Length and culling mode depend on attackAnimName, whereas AttackClip, which supplies the
    // progress, goes by the first entry of animationStates. The two names are set separately.
    engine::AnimationState* clip = attackAnimation ? (*attackAnimation)[attackAnimName] : nullptr;
    if (attackAnimation) {
        initialCullingType = attackAnimation->cullingType;
    }
    if (clip) {
        // With this mode HandleAnimationAttackMode goes on reading the clip's own time when the
        // renderer is not visible.
        attackAnimation->cullingType = engine::AnimationCullingType::AlwaysAnimate;
        animationLength = clip->length;
    } else {
        animationLength = 1;
    }
}

// No change of state is decided here; Action and FinishReload make them.
bool AttackState::Reason(Mindrels&) {
    return true;
}

void AttackState::Action(Mindrels& fsm) {
    engine::Node* found = GetTarget(fsm);
    target = found;
    if (!found) {
        // Losing the target ends the state even while a reload is pending; FinishReload then sees
        // that the brain has moved on.
        fsm.ChangeActiveState(noTargetState.get());
        return;
    }
    // Written only when a target was found, so it outlasts the loss of one, unlike target.
    lastKnownTarget = found;
    fsm.RotateAgent(found, rotationSpeed);
    HandlePreviousStateMovement(fsm, found);
    // During the wait for the reload the agent still turns and moves, but does not attack.
    if (!goingToReload) {
        HandleAttack(fsm, found);
    }
}

void AttackState::StateEnded(Mindrels& fsm) {
    CooldownableState::StateEnded(fsm);
    // Puts back the mode FindAttackAnimation saved; the animation may be absent.
    if (attackAnimation) {
        attackAnimation->cullingType = initialCullingType;
    }
}

// Without a finder there is no target, which sends Action to noTargetState.
engine::Node* AttackState::GetTarget(Mindrels& fsm) {
    if (!objectFinder) {
        return nullptr;
    }
    const auto& players = objectFinder->GetTransforms();
    return findVisibleTargetsOnly ? fsm.GetClosestPlayerWithinSight(players, false, nullptr)
                                  : fsm.GetClosestPlayer(players);
}

void AttackState::HandlePreviousStateMovement(Mindrels& fsm, engine::Node* target) {
    if (!inheritPreviousStateMovement) {
        fsm.MoveAgent(target, movementSpeed, rotationSpeed);
        return;
    }
    // Without a previous state this state's own next movement is where the agent stands.
    BaseState* source = fsm.previousState() ? fsm.previousState() : this;
    // The speeds come from the source state as well, so the agent keeps the pace it had there.
    fsm.MoveAgent(source->GetNextMovement(fsm), source->movementSpeed, source->rotationSpeed, target);
}

void AttackState::HandleAttack(Mindrels& fsm, engine::Node* target) {
    // Without a receiver or a method name nothing is counted either, so no reload comes about.
    if (!scriptWithAttackMethod || methodName.empty()) {
        return;
    }
    if (attackBasedOn == AttackMode::Animation) {
        HandleAnimationAttackMode(fsm, target);
    } else if (attackBasedOn == AttackMode::Interval && time().time() > intervalAttackTime) {
        Attack(fsm, target);
        // Counted from this attack, not from the time it was due: with an interval of 2, an attack
        // due at 12 but made at 12.1 puts the next at 14.1. A long frame therefore brings one
        // attack, not several.
        intervalAttackTime = time().time() + attackInterval;
    }
}

void AttackState::HandleAnimationAttackMode(Mindrels& fsm, engine::Node* target) {
    // Having no renderer counts as visible.
    const bool visible = !skinnedMeshRenderer || skinnedMeshRenderer->isVisible();
    engine::AnimationState* clip = AttackClip();
    // The clip's own time is used if it is visible or always animated; otherwise progress is
    // simulated below. A clip found implies attackAnimation is set, which makes the access here
    // valid.
    if (clip && (visible || attackAnimation->cullingType == engine::AnimationCullingType::AlwaysAnimate)) {
        curAnimPosition = CyclePosition(clip->normalizedTime());
    } else {
        // A clip of length 0 would make the step infinite: it is simulated as a one-second cycle.
        const float cycleLength = animationLength > 0 ? animationLength : 1;
        // The sum may pass 1 and is wrapped on the next call: 0.95 plus 0.1 gives 1.05, which then
        // continues from 0.05.
        curAnimPosition = CyclePosition(curAnimPosition) + time().deltaTime / cycleLength;
    }
    const float previous = previousSamplePosition;
    previousSamplePosition = curAnimPosition;
    // A position smaller than the last one means the cycle has wrapped, so 1 is added to keep the
    // order. With an attackPoint of 0.97, going from 0.95 to 0.05 is tested as 0.95 to 1.05 and
    // attacks; the bare 0.05 would miss it.
    const float passed = previous > curAnimPosition ? curAnimPosition + 1 : curAnimPosition;
    if (previous <= attackPoint && passed >= attackPoint) {
        Attack(fsm, target);
    }
}

void AttackState::Attack(Mindrels& fsm, engine::Node* target) {
    if (scriptWithAttackMethod) {
        engine::SendMessage(scriptWithAttackMethod->object(), methodName,
                            std::any(AttackData(fsm, *this, target)), true);
    }
    fsm.PlayAudio();
    // Counts first, then compares: with attacksBeforeReload at 3, the counts 1 to 3 pass and the
    // fourth attack starts the reload. At 0, every attack does.
    if (++attackCount > attacksBeforeReload) {
        attackCount = 0;
        goingToReload = true;
        StartRoutine(ChangeStateWhenAnimationFinished(fsm));
    }
}

// Waits until the clip's cycle is finished, or not at all when there is no clip. The brain and its
// current state are held as Refs because either may be gone after a wait; fsm itself is not used
// past that point.
engine::Routine AttackState::ChangeStateWhenAnimationFinished(Mindrels& fsm) {
    const engine::Ref<Mindrels> brain(fsm);
    const engine::Ref<BaseState> startedIn(fsm.currentState());
    if (AttackClip()) {
        co_await engine::NextFrame{};
        // A clip animation removed meanwhile has nothing left to wait for.
        for (engine::AnimationState* clip = AttackClip(); clip; clip = AttackClip()) {
            // Action has stopped sampling by now, so the position is kept up to date here.
            curAnimPosition = CyclePosition(clip->normalizedTime());
            if (CycleFinished(curAnimPosition)) {
                break;
            }
            co_await engine::NextFrame{};
        }
    }
    FinishReload(brain, startedIn);
}

// Switches only if the brain still exists and is in the state the routine started in; otherwise a
// late finish would pull it out of a state it has since entered.
void AttackState::FinishReload(const engine::Ref<Mindrels>& brain, const engine::Ref<BaseState>& startedIn) {
    if (brain && brain->currentState() == startedIn.get()) {
        brain->ChangeActiveState(reloadState.get());
    }
}

engine::Node* AttackState::GetLastKnownTarget() const {
    return lastKnownTarget.get();
}

// Keeps the fraction, from 0 up to but not including 1: 2.25 gives 0.25, and exactly 1 gives 0.
float AttackState::CyclePosition(float normalizedTime) {
    return normalizedTime - std::floor(normalizedTime);
}

const std::string& AttackState::FirstAnimationName() const {
    // Static because a reference is returned, which must outlive the call.
    static const std::string kNone;
    if (animationStates.empty() || !animationStates.front()) {
        return kNone;
    }
    return animationStates.front()->name;
}

// Looked up anew on each call, so callers notice when the animation or clip is gone; they must
// expect null.
engine::AnimationState* AttackState::AttackClip() const {
    const std::string& name = FirstAnimationName();
    if (!attackAnimation || name.empty()) {
        return nullptr;
    }
    return (*attackAnimation)[name];
}

AttackData::AttackData(Mindrels& fsm, AttackState& attackState, engine::Node* target)
    : fsm(fsm), attackState(attackState), target(target) {}

// Read from the state when asked, so a receiver that keeps the data sees later changes, and 0 once
// the state is gone.
float AttackData::damage() const {
    return attackState ? attackState->attackDamage : 0;
}

float AttackData::plusOrMinusDamage() const {
    return attackState ? attackState->plusOrMinusDamage : 0;
}

void RegisterAttackStateTypes() {
    engine::RegisterEnum<AttackState::AttackMode>(
        {{AttackState::AttackMode::Animation, "Animation"}, {AttackState::AttackMode::Interval, "Interval"}});
    engine::Register<AttackState>("Mindrel.AttackState")
        .Base<CooldownableState>()
        .Field("attackDamage", &AttackState::attackDamage, "damage of one attack, sent in the AttackData")
        .Field("plusOrMinusDamage", &AttackState::plusOrMinusDamage,
               "half-width of the spread the receiver draws the damage from")
        .Field("findVisibleTargetsOnly", &AttackState::findVisibleTargetsOnly,
               "attack only players in sight; false: the nearest at any distance")
        .Field("attackAnimName", &AttackState::attackAnimName,
               "the clip whose length and culling mode are taken at entry in Animation mode")
        .Field("attackPoint", &AttackState::attackPoint,
               "point of the attack animation's cycle, 0 to 1, at which an attack happens")
        .Field("inheritPreviousStateMovement", &AttackState::inheritPreviousStateMovement,
               "keep moving as the state before would, while facing the target")
        .Field("scriptWithAttackMethod", &AttackState::scriptWithAttackMethod,
               "receiver of the attack message (its object gets it)")
        .Field("methodName", &AttackState::methodName,
               "name of the attack message; without it and a receiver no attack happens")
        .Field("attackBasedOn", &AttackState::attackBasedOn,
               "pacing: at the animation's attack point, or at a fixed interval")
        .Field("initialAttackTime", &AttackState::initialAttackTime,
               "game seconds from entry to the first attack in Interval mode")
        .Field("attackInterval", &AttackState::attackInterval,
               "game seconds between attacks in Interval mode")
        .Field("attacksBeforeReload", &AttackState::attacksBeforeReload, "attacks before a reload starts")
        .Field("attackCount", &AttackState::attackCount,
               "attacks since the last reload; runs on across visits")
        .Field(
            "reloadState", &AttackState::reloadState,
            "state switched to once the count passes attacksBeforeReload and the attack animation finished")
        .Field("noTargetState", &AttackState::noTargetState, "state switched to when there is no target");
    // The damage values have no entry, being read through attackState.
    engine::Register<AttackData>("Mindrel.AttackData")
        .Field("fsm", &AttackData::fsm, "the attacking brain")
        .Field("attackState", &AttackData::attackState, "the state that attacks")
        .Field("target", &AttackData::target, "the node attacked");
}

}  // namespace Mindrel
