// The final state of an agent: it stops where it is, can be re-tagged so that other agents' searches drop
// it, loses chosen components and its colliders, and can be removed after a delay.
#pragma once

#include <string>
#include <vector>

#include "agent/base_state.h"
#include "engine/ref.h"

namespace engine {
class Component;
class SceneObject;
}  // namespace engine

namespace Mindrel {

class DeadState : public BaseState {
public:
    bool destroyObject = false;
    float destroyAfterTime = 0;
    bool destroyColliders = false;
    // Not read: the list below decides which components go.
    bool destroyComponents = false;
    // Components already gone are skipped.
    std::vector<engine::Ref<engine::Component>> componentsToDestroy;
    bool changeTag = false;
    std::string deadTag;

    std::string DefaultDisplayName() const override { return "Dead"; }
    void Init(Mindrels& fsm) override;
    bool Reason(Mindrels& fsm) override;
    void Action(Mindrels& fsm) override;
    void StateEnded(Mindrels& fsm) override;

private:
    // The object re-tagged and stripped: the parent of the state's object (the states usually sit on a
    // child of the agent), or the state's own object when it has no parent, as it then sits on the agent.
    engine::SceneObject& AgentObject() const;
    void DestroyColliders(engine::SceneObject& agent);

    float destroyTime = 0;
};

void RegisterDeadStateTypes();

}  // namespace Mindrel
