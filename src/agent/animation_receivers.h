// The two receivers of a brain's animation requests (its message "OnAnimationState"): one plays named
// clips of the clip animation, the other cross-fades the state-machine animator by state name.
#pragma once

#include "agent/ai_animation_state.h"
#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class Animation;
class Animator;
}  // namespace engine

namespace Mindrel {

class CharacterAnimator : public engine::Component {
public:
    // Set in the scene, or found at waking on this object, its children, then its parents.
    engine::Ref<engine::Animation> anim;
    bool hasAnimationComponent = false;

    void Wake() override;
    // Plays the clip named by the entry with its wrap mode and speed, cross-fading over 0.3 s.
    void OnAnimationState(AIAnimationState* animState);
};

class StateMachineAnimation : public engine::Component {
public:
    // Found at waking on this object, its children, then its parents.
    engine::Ref<engine::Animator> animator;
    // The last entry received.
    engine::Ref<AIAnimationState> prevAnim;

    void Wake() override;
    // Cross-fades to the entry's state when it fades in or the previous entry fades out; a repeated entry
    // does nothing. Without an animator (reported once at waking) the entry is only remembered; a missing
    // entry is ignored.
    void OnAnimationState(AIAnimationState* animData);
};

void RegisterAnimationReceiverTypes();

}  // namespace Mindrel
