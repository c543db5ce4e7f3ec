// Hides the agent (its renderers, optionally its colliders) for a while in game time. The brain leaves the
// state at once, during its entry; the waiting routine brings the agent back while other states run.
#pragma once

#include <string>
#include <vector>

#include "agent/cooldownable_state.h"
#include "engine/ref.h"
#include "engine/routine.h"

namespace engine {
class Collider;
class Renderer;
}  // namespace engine

namespace Mindrel {

class GetInvisibleState : public CooldownableState {
public:
    bool returnToPreviousState = false;
    engine::Ref<BaseState> goToState;
    float duration = 1;
    bool disableColliders = false;

    std::string DefaultDisplayName() const override { return "Invisible"; }
    // A state to go to that is this state itself counts as none: the brain stays in it while hidden.
    void Init(Mindrels& fsm) override;
    bool Reason(Mindrels& fsm) override;
    void Action(Mindrels& fsm) override;
    // Inherited StateEnded starts the cooldown; the routine calls it again when the agent shows again, so
    // the cooldown runs from the end of the invisibility.

protected:
    // Waits `duration` seconds of game time, switches the gathered renderers (and colliders) back on and
    // ends the state once more. Each entry starts its own routine.
    engine::Routine EndInvisibility(engine::Ref<Mindrels> fsm);

    // Gathered on entry from the topmost ancestor of the state's object down, inactive objects included.
    std::vector<engine::Ref<engine::Renderer>> aiRenderers;
    std::vector<engine::Ref<engine::Collider>> aiColliders;

private:
    void SetVisible(bool visible);
};

void RegisterGetInvisibleStateTypes();

}  // namespace Mindrel
