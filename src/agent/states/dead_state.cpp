/*
 * Shuts an agent down on entry and can remove it later. Entry stops the movement, fixes the time
 * of removal, re-tags the agent and destroys the listed components and the colliders; later
 * actions only compare the clock with that time. Re-tagging and collider removal work on the
 * object AgentObject picks, while the delayed destruction takes the brain's own object.
 */
#include "agent/states/dead_state.h"

#include "agent/mindrels.h"
#include "engine/clock.h"
#include "engine/node.h"
#include "engine/physics/collider.h"
#include "engine/registration.h"
#include "engine/scene.h"

namespace Mindrel {

void DeadState::Init(Mindrels& fsm) {
    fsm.PlayAudio();
    fsm.MoveAgent(&fsm.node(), 0, 0);
    // Worked out once, so the delay counts from entry: entered at 12 with a delay of 3, the object
    // goes at the first action after 15.
    destroyTime = time().time() + destroyAfterTime;
    engine::SceneObject& agent = AgentObject();
    if (changeTag) {
        agent.SetTag(deadTag);
    }
    for (const engine::Ref<engine::Component>& component : componentsToDestroy) {
        if (component) {
            scene().Destroy(*component);
        }
    }
    if (destroyColliders) {
        DestroyColliders(agent);
    }
}

bool DeadState::Reason(Mindrels&) {
    return true;
}

void DeadState::Action(Mindrels& fsm) {
    if (destroyObject && time().time() > destroyTime) {
        scene().Destroy(fsm.object());
    }
}

void DeadState::StateEnded(Mindrels&) {}

engine::SceneObject& DeadState::AgentObject() const {
    engine::Node* parent = node().parent();
    return parent ? parent->object() : object();
}

void DeadState::DestroyColliders(engine::SceneObject& agent) {
    std::vector<engine::Collider*> colliders;
    // The flag includes colliders on inactive children, which would otherwise stay behind.
    agent.GetComponentsInChildren(colliders, true);
    for (engine::Collider* collider : colliders) {
        scene().Destroy(*collider);
    }
}

void RegisterDeadStateTypes() {
    engine::Register<DeadState>("Mindrel.DeadState")
        .Base<BaseState>()
        .Field("destroyObject", &DeadState::destroyObject,
               "destroy the agent's object destroyAfterTime after entry")
        .Field("destroyAfterTime", &DeadState::destroyAfterTime, "game seconds from entry to the destruction")
        .Field("destroyColliders", &DeadState::destroyColliders,
               "remove every collider of the agent on entry")
        .Field("destroyComponents", &DeadState::destroyComponents, "not read: componentsToDestroy decides")
        .Field("componentsToDestroy", &DeadState::componentsToDestroy, "components removed on entry")
        .Field("changeTag", &DeadState::changeTag, "re-tag the agent's object on entry")
        .Field("deadTag", &DeadState::deadTag, "the tag given");
}

}  // namespace Mindrel
