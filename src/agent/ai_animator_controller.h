// Drives the enemy's walking animation from its brain: the animator's "IsWalking" is false exactly while
// the current state is named "Idle".
#pragma once

#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class Animator;
}

namespace Mindrel {

class Mindrels;

class AIAnimatorController : public engine::Component {
public:
    // The brain on this object or its nearest parent that has one, found at waking.
    engine::Ref<Mindrels> AI;
    // The animator on this object, found at waking.
    engine::Ref<engine::Animator> anime;

    // A missing brain or animator is reported once here; the per-frame step then does nothing.
    void Wake() override;
    // Writes "IsWalking" every frame; while the brain has no current state it writes nothing.
    void Update() override;
};

void RegisterAIAnimatorControllerTypes();

}  // namespace Mindrel
