/*
 * Calls nearby agents to this one's position, then waits out a fixed time. Entry goes through the
 * tagged objects, drops those outside the radius, and for each remaining one that has a brain
 * passes on a target point and switches that brain to its help state. The point is taken once, on
 * entry; this state does not update it if the caller moves. From then on Reason only watches the
 * clock and finally switches to changeToState.
 */
#include "agent/states/get_help_state.h"

#include <any>

#include "agent/mindrels.h"
#include "agent/states/help_state.h"
#include "engine/clock.h"
#include "engine/math.h"
#include "engine/message.h"
#include "engine/node.h"
#include "engine/registration.h"
#include "engine/scene.h"

namespace Mindrel {

void GetHelpState::Init(Mindrels& fsm) {
    endStateTime = time().time() + stateDuration;
    const glm::vec3 caller = fsm.node().position();
    // Compared squared, so a radius that is not positive calls nobody, as no distance is below it.
    const float squareRadius = helpRadius > 0 ? helpRadius * helpRadius : 0;
    for (engine::SceneObject* helper : GetPotentialHelpers()) {
        const glm::vec3 helperPosition = helper->node().position();
        // A helper exactly on the radius is left out: with a radius of 30 the limit is 900, so one
        // at 29 (841) is called and one at 30 is not.
        if (engine::SquaredDistance(helperPosition, caller) >= squareRadius) {
            continue;
        }
        if (Mindrels* other = helper->GetComponent<Mindrels>()) {
            // The caller's spot at the helper's own height.
            HelpAnotherFSM({caller.x, helperPosition.y, caller.z}, *other);
        }
    }
    fsm.PlayAudio();
    engine::SendMessage(fsm.object(), "OnGetHelp", {}, false);
}

bool GetHelpState::Reason(Mindrels& fsm) {
    if (time().time() <= endStateTime) {
        return true;
    }
    fsm.ChangeActiveState(changeToState.get());
    return false;
}

void GetHelpState::Action(Mindrels&) {}

std::vector<engine::SceneObject*> GetHelpState::GetPotentialHelpers() {
    std::vector<engine::SceneObject*> helpers;
    scene().FindObjectsWithTag(helpTag, helpers);
    return helpers;
}

void GetHelpState::HelpAnotherFSM(glm::vec3 helpTargetPosition, Mindrels& otherFSM) {
    HelpState* help = otherFSM.GetState<HelpState>();
    if (help && help->CanHelp(otherFSM)) {
        // Set before the switch, so that anything the help state does on entry already finds the
        // new point. A helper whose CanHelp refuses keeps both its old point and its current
        // state.
        help->helpPoint = helpTargetPosition;
        otherFSM.ChangeActiveState(help);
    }
}

void RegisterGetHelpStateTypes() {
    engine::Register<GetHelpState>("Mindrel.GetHelpState")
        .Base<CooldownableState>()
        .Field("helpRadius", &GetHelpState::helpRadius, "radius within which other agents are called")
        .Field("helpTag", &GetHelpState::helpTag, "tag of the objects that may help")
        .Field("stateDuration", &GetHelpState::stateDuration, "game seconds the state lasts")
        .Field("changeToState", &GetHelpState::changeToState, "state switched to when it ends");
}

}  // namespace Mindrel
