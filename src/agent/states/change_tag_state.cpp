/*
 * Writes newTag to the brain's object once, on entry. After that the state does nothing, asks for
 * no change of state, and leaves the tag in place when it ends.
 */
#include "agent/states/change_tag_state.h"

#include "agent/mindrels.h"
#include "engine/registration.h"
#include "engine/scene_object.h"

namespace Mindrel {

void ChangeTagState::Init(Mindrels& fsm) {
    fsm.object().SetTag(newTag);
}

bool ChangeTagState::Reason(Mindrels&) {
    return true;
}

void ChangeTagState::Action(Mindrels&) {}

void ChangeTagState::StateEnded(Mindrels&) {}

void RegisterChangeTagStateTypes() {
    engine::Register<ChangeTagState>("Mindrel.ChangeTagState")
        .Base<BaseState>()
        .Field("newTag", &ChangeTagState::newTag, "tag given to the brain's object on entry");
}

}  // namespace Mindrel
