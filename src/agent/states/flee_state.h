// Moves the agent to a refuge (the nearest object with a tag, or a fixed node) until it is there, or away
// from the nearest player (or along a fixed direction) until that player is far enough.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "agent/base_state.h"
#include "engine/ref.h"

namespace engine {
class Node;
class SceneObject;
}  // namespace engine

namespace Mindrel {

enum class FleeMode { NearestTaggedObject, FixedTarget, Direction, AwayFromNearestTaggedObject };

class FleeState : public BaseState {
public:
    FleeMode fleeMode = FleeMode::AwayFromNearestTaggedObject;
    std::string fleeTargetTag = "Untagged";
    engine::Ref<engine::Node> fleeToTarget;
    // Not normalised: its length scales the flee step.
    glm::vec3 fleeDirection{0};
    engine::Ref<BaseState> flightEndedState;
    float distanceToTargetThreshold = 1;
    // The flight ends once the nearest player is farther; also the length of one flee step.
    float stopFleeDistance = 5;

    std::string DefaultDisplayName() const override { return "Flee"; }
    // Gathers the refuges whatever the mode, so that a switch to NearestTaggedObject while fleeing has them.
    void Init(Mindrels& fsm) override;
    // With no player to flee from (last two modes) the flight is over.
    bool Reason(Mindrels& fsm) override;
    void Action(Mindrels& fsm) override;
    void StateEnded(Mindrels& fsm) override;
    // Without a refuge, or with a player standing on the agent, the agent stays where it is.
    glm::vec3 GetNextMovement(Mindrels& fsm) override;

private:
    glm::vec3 NearestRefuge(Mindrels& fsm);
    glm::vec3 FixedRefuge(Mindrels& fsm);
    glm::vec3 AwayFromNearestPlayer(Mindrels& fsm);
    bool RefugeReached(Mindrels& fsm) const;
    bool FarFromPlayers(Mindrels& fsm);

    engine::Ref<engine::Node> currentTarget;
    float sqrDistanceToTargetThreshold = 1;
    float sqrStopFleeDistance = 5;
    std::vector<engine::Ref<engine::SceneObject>> fleeToObjects;
};

void RegisterFleeStateTypes();

}  // namespace Mindrel
