/*
 * Copies one fact from the brain to the animator each frame: whether the current state is anything
 * but idle. Wake finds both components and Update polls the state, so state changes need no
 * notification.
 */
#include "agent/ai_animator_controller.h"

#include "agent/mindrels.h"
#include "engine/log.h"
#include "engine/media/animator.h"
#include "engine/registration.h"
#include "engine/scene_object.h"

namespace Mindrel {

void AIAnimatorController::Wake() {
    // Both references are overwritten here, whatever the scene had set in them.
    AI = object().GetComponentInParent<Mindrels>();
    anime = object().GetComponent<engine::Animator>();
    if (!AI || !anime) {
        log().Error("The animator controller of '" + object().name() + "' needs a brain on its object or a " +
                    "parent and an animator on its object");
    }
}

void AIAnimatorController::Update() {
    engine::Animator* animator = anime.get();
    const Mindrels* brain = AI.get();
    // With no current state the animator keeps the last value written.
    const BaseState* state = brain ? brain->currentState() : nullptr;
    if (!animator || !state) {
        return;
    }
    // The comparison is exact and case-sensitive, so every state with another name counts as
    // walking, even one in which the agent stands still.
    animator->SetBool("IsWalking", state->name != "Idle");
}

void RegisterAIAnimatorControllerTypes() {
    engine::Register<AIAnimatorController>("Mindrel.AIAnimatorController")
        .Field("AI", &AIAnimatorController::AI, "the brain whose current state drives \"IsWalking\"")
        .Field("anime", &AIAnimatorController::anime,
               "the animator whose \"IsWalking\" is set: false exactly while the state is named \"Idle\"");
}

}  // namespace Mindrel
