/*
 * Turns a brain's animation entries into playback on one of two engine components. Each receiver
 * looks for its component in Wake and warns when there is none, and OnAnimationState then works
 * from the stored reference. The clip receiver applies an entry's settings at each request, while
 * the animator receiver keeps the last entry, both to drop repeats and to decide whether to fade.
 */
#include "agent/animation_receivers.h"

#include "engine/log.h"
#include "engine/media/animation.h"
#include "engine/media/animator.h"
#include "engine/registration.h"
#include "engine/scene_object.h"

namespace Mindrel {

namespace {

// On the object and its children first, then on its parents.
template <class T>
T* FindNearby(const engine::SceneObject& object) {
    T* found = object.GetComponentInChildren<T>();
    return found ? found : object.GetComponentInParent<T>();
}

}  // namespace

void CharacterAnimator::Wake() {
    // A reference set in the scene wins; the search runs only when it is empty.
    if (!anim) {
        anim = FindNearby<engine::Animation>(object());
    }
    hasAnimationComponent = static_cast<bool>(anim);
    if (!hasAnimationComponent) {
        log().Warning("No animation component found for the '" + object().name() +
                      "' object or child objects");
    }
}

void CharacterAnimator::OnAnimationState(AIAnimationState* animState) {
    engine::Animation* animation = anim.get();
    // The flag starts false and is set in Wake, so a request that comes before waking is dropped
    // even if the scene set anim.
    if (!hasAnimationComponent || !animation || !animState) {
        return;
    }
    engine::AnimationState* clip = (*animation)[animState->name];
    if (!clip) {
        log().Warning("The animation state \"" + animState->name + "\" couldn't be found.");
        return;
    }
    clip->wrapMode = animState->animationWrapMode;
    clip->speed = animState->speed;
    animation->CrossFade(animState->name);
}

void StateMachineAnimation::Wake() {
    animator = FindNearby<engine::Animator>(object());
    if (!animator) {
        log().Warning("No animator found for the '" + object().name() + "' object, its children or parents");
    }
}

void StateMachineAnimation::OnAnimationState(AIAnimationState* animData) {
    if (!animData || prevAnim == animData) {
        return;
    }
    // Either side can ask for the fade: after an entry with crossFadeOut, one without crossFadeIn
    // still fades, over its own transitionTime. The first entry has no predecessor, so its own
    // flag decides.
    const bool crossFade = animData->crossFadeIn || (prevAnim && prevAnim->crossFadeOut);
    if (crossFade && animator) {
        animator->CrossFade(animData->name, animData->transitionTime);
    }
    // Stored even when nothing was faded, because the next request reads this entry's
    // crossFadeOut.
    prevAnim = animData;
}

void RegisterAnimationReceiverTypes() {
    engine::Register<CharacterAnimator>("Mindrel.CharacterAnimator")
        .Field("anim", &CharacterAnimator::anim,
               "the clip animation that plays the entries' clips; found at waking on this object, below, "
               "then above it")
        .Field("hasAnimationComponent", &CharacterAnimator::hasAnimationComponent,
               "whether a clip animation was found at waking")
        .Operation("OnAnimationState", &CharacterAnimator::OnAnimationState);
    engine::Register<StateMachineAnimation>("Mindrel.StateMachineAnimation")
        .Field("animator", &StateMachineAnimation::animator,
               "the animator cross-faded to the entries' state names; found at waking on this object, below, "
               "then above it")
        .Field("prevAnim", &StateMachineAnimation::prevAnim,
               "the last entry received: a repeated request for it does nothing")
        .Operation("OnAnimationState", &StateMachineAnimation::OnAnimationState);
}

}  // namespace Mindrel
