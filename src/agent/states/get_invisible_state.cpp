/*
 * Hides the agent, hands the brain on at once and leaves a routine to show the agent again. Entry
 * gathers the renderers and colliders, switches them off, changes the state and starts the
 * routine; after the wait the routine switches the gathered components on and calls StateEnded
 * itself. The gathered lists are members and outlive the visit, which is how the routine knows
 * what to restore.
 */
#include "agent/states/get_invisible_state.h"

#include "agent/mindrels.h"
#include "engine/media/renderer.h"
#include "engine/node.h"
#include "engine/physics/collider.h"
#include "engine/registration.h"
#include "engine/scene_object.h"

namespace Mindrel {

namespace {

// Replaces the contents of `out` with what the search finds. The raw pointers are turned into Refs
// because the list is used again after the wait, when some components may be gone.
template <class T>
void Gather(const engine::SceneObject& root, std::vector<engine::Ref<T>>& out) {
    std::vector<T*> found;
    root.GetComponentsInChildren(found, true);
    out.assign(found.begin(), found.end());
}

template <class T>
void SetAllEnabled(const std::vector<engine::Ref<T>>& components, bool enabled) {
    for (const engine::Ref<T>& component : components) {
        if (component) {
            component->SetEnabled(enabled);
        }
    }
}

}  // namespace

void GetInvisibleState::Init(Mindrels& fsm) {
    fsm.PlayAudio();
    const engine::SceneObject& root = node().root().object();
    Gather(root, aiRenderers);
    Gather(root, aiColliders);
    SetVisible(false);
    BaseState* previous = fsm.previousState();
    // Without a previous state to return to, goToState is used even when returning was asked for.
    BaseState* next = returnToPreviousState && previous ? previous : goToState.get();
    // Going on to itself would enter it again from inside its own entry, without end when its cooldown
    // starts only after the entry: it stays, as with no state to go to.
    if (next != this) {
        fsm.ChangeActiveState(next);
    }
    StartRoutine(EndInvisibility(fsm));
}

bool GetInvisibleState::Reason(Mindrels&) {
    return true;
}

void GetInvisibleState::Action(Mindrels&) {}

// Takes the brain as a Ref, not as a reference, because it can be destroyed during the wait; it is
// tested before use for that reason.
engine::Routine GetInvisibleState::EndInvisibility(engine::Ref<Mindrels> fsm) {
    co_await engine::Seconds{duration};
    SetVisible(true);
    if (fsm) {
        StateEnded(*fsm);
    }
}

void GetInvisibleState::SetVisible(bool visible) {
    SetAllEnabled(aiRenderers, visible);
    if (disableColliders) {
        SetAllEnabled(aiColliders, visible);
    }
}

void RegisterGetInvisibleStateTypes() {
    engine::Register<GetInvisibleState>("Mindrel.GetInvisibleState")
        .Base<CooldownableState>()
        .Field("returnToPreviousState", &GetInvisibleState::returnToPreviousState,
               "switch back to the state before it when the time is up")
        .Field("goToState", &GetInvisibleState::goToState, "state switched to otherwise")
        .Field("duration", &GetInvisibleState::duration, "game seconds the agent stays invisible")
        .Field("disableColliders", &GetInvisibleState::disableColliders,
               "switch the agent's colliders off too");
}

}  // namespace Mindrel
