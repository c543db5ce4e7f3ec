// Carries the agent across a gap link of the navigation mesh with a timed parabolic jump (peak one unit
// above the higher end) while its navigation agent is switched off, then goes on to the next state.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "agent/base_state.h"
#include "engine/ref.h"
#include "engine/routine.h"

namespace engine {
class NavMeshAgent;
class Node;
}  // namespace engine

namespace Mindrel {

class OffMeshLinkState : public BaseState {
public:
    float jumpDelay = 0;
    bool returnToPreviousState = false;
    engine::Ref<BaseState> transitionState;

    std::string DefaultDisplayName() const override { return "Off Mesh Link"; }
    // The vertical component of the physics gravity (negative).
    float gravity() const;

    void Init(Mindrels& fsm) override;
    // The first reasoning of a visit reads the link and switches the navigation agent off. Without a
    // navigation agent, or when the agent is not on a link (there is nothing to jump across), the state is
    // left at once.
    bool Reason(Mindrels& fsm) override;
    void Action(Mindrels& fsm) override;
    // Restores the navigation agent's enabled flag, if this visit switched it off.
    void StateEnded(Mindrels& fsm) override;

    // Beyond the link's end, as far as the agent stood before the link's start; nothing before the first
    // entry.
    glm::vec3 AddDistanceToEndPosition(glm::vec3 linkStart, glm::vec3 linkEnd) const;
    // Rise to the peak, then fall to the landing point, while DoHorizontal runs alongside; then lands the
    // agent and leaves the state.
    engine::Routine HandleJump(glm::vec3 startLocation, glm::vec3 endLocation, engine::Ref<Mindrels> fsm);
    float GetJumpHeight(glm::vec3 startLocation, glm::vec3 endLocation) const;
    float GetPeakDistance(glm::vec3 startLocation, glm::vec3 endLocation) const;
    float GetFallDistance(glm::vec3 startLocation, glm::vec3 endLocation) const;
    // Time to fall `distance` from rest.
    float GetHeightDuration(float distance) const;
    // The horizontal part of the jump, at a steady pace over `duration`.
    engine::Routine DoHorizontal(glm::vec3 startLocation, glm::vec3 endLocation, float duration);

private:
    void LeaveState(Mindrels& fsm);
    void SetHeight(float height);
    void PlaceAgent(glm::vec3 position);
    float Now() const;

    float jumpTime = 0;
    float jumpHeight = 0;
    float jumpDuration = 0;
    float fallDistance = 0;
    float fallDuration = 0;
    bool hasLinkData = false;
    bool isJumping = false;
    glm::vec3 startPosition{0};
    glm::vec3 endPosition{0};
    engine::Ref<engine::Node> fsmTransform;
    engine::Ref<engine::NavMeshAgent> navMeshAgent;
    bool navMeshAgentEnabledState = false;
};

void RegisterOffMeshLinkStateTypes();

}  // namespace Mindrel
