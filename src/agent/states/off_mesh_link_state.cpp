/*
 * Moves an agent over a navigation link by writing its position directly, frame by frame. Init
 * sets the take-off time, the first Reason copies the link's ends and disables the navigation
 * agent, and Action starts HandleJump once the delay is over. HandleJump then writes the height
 * while DoHorizontal writes x and z, both timed by the same two durations; at the end it changes
 * state, and StateEnded restores the navigation agent. The order matters: the jump's start and
 * landing points are set only once Reason has run.
 */
#include "agent/states/off_mesh_link_state.h"

#include <algorithm>
#include <cmath>

#include "agent/mindrels.h"
#include "engine/clock.h"
#include "engine/math.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/node.h"
#include "engine/physics/physics_scene.h"
#include "engine/registration.h"
#include "engine/scene_object.h"

namespace Mindrel {

float OffMeshLinkState::gravity() const {
    return engine::kGravity.y;
}

void OffMeshLinkState::Init(Mindrels& fsm) {
    fsmTransform = fsm.node();
    if (!navMeshAgent) {
        navMeshAgent = fsm.object().GetComponent<engine::NavMeshAgent>();
    }
    // Action compares strictly, so even with a delay of 0 the jump waits until game time has moved
    // past the entry.
    jumpTime = Now() + jumpDelay;
    hasLinkData = false;
    isJumping = false;
}

bool OffMeshLinkState::Reason(Mindrels& fsm) {
    // The link is asked about only until its data is copied; after that the visit relies on
    // hasLinkData, because the navigation agent is disabled.
    if (!navMeshAgent || (!hasLinkData && !navMeshAgent->isOnOffMeshLink())) {
        LeaveState(fsm);
        return false;
    }
    if (!hasLinkData) {
        const glm::vec3 linkStart = navMeshAgent->offMeshLinkStart();
        const glm::vec3 linkEnd = navMeshAgent->offMeshLinkEnd();
        startPosition = fsmTransform->position();
        endPosition = linkEnd + AddDistanceToEndPosition(linkStart, linkEnd);
        hasLinkData = true;
        // Saved before the switch-off, or StateEnded would restore false.
        navMeshAgentEnabledState = navMeshAgent->enabled();
        navMeshAgent->SetEnabled(false);
    }
    return true;
}

void OffMeshLinkState::Action(Mindrels& fsm) {
    if (!isJumping && Now() > jumpTime) {
        isJumping = true;
        StartRoutine(HandleJump(startPosition, endPosition, fsm));
    }
}

void OffMeshLinkState::StateEnded(Mindrels&) {
    // A visit left before its first reasoning never switched the agent off and must not switch it off now.
    if (navMeshAgent && hasLinkData) {
        navMeshAgent->SetEnabled(navMeshAgentEnabledState);
    }
}

glm::vec3 OffMeshLinkState::AddDistanceToEndPosition(glm::vec3 linkStart, glm::vec3 linkEnd) const {
    if (!fsmTransform) {
        return glm::vec3{0};  // never entered: there is no agent to measure from
    }
    // For a link from (0,0,0) to (4,1,0) and an agent at (-0.5,0,0), the direction flattens to
    // (1,0,0) and the result is (0.5,0,0), so the landing point becomes (4.5,1,0).
    glm::vec3 across = linkEnd - linkStart;
    across.y = 0;
    // A link straight up or down has no horizontal direction: the agent lands on its end.
    return engine::SafeNormalize(across) * glm::distance(fsmTransform->position(), linkStart);
}

engine::Routine OffMeshLinkState::HandleJump(glm::vec3 startLocation, glm::vec3 endLocation,
                                             engine::Ref<Mindrels> fsm) {
    // Example with gravity -10, start height 0 and end height 2: the peak is 3, the rise of 3
    // takes about 0.55 s, the fall of 1 about 0.32 s, and the horizontal part gets the sum, about
    // 0.86 s.
    jumpHeight = GetJumpHeight(startLocation, endLocation);
    jumpDuration = GetHeightDuration(jumpHeight);
    fallDistance = GetFallDistance(startLocation, endLocation);
    fallDuration = GetHeightDuration(fallDistance);
    node().SetPosition(startLocation);
    StartRoutine(DoHorizontal(startLocation, endLocation, jumpDuration + fallDuration));

    // The rise and the fall run inside this routine, one after the other, so that the fall begins in the
    // very frame the rise ends.
    const float riseEnd = Now() + jumpDuration;
    // Equals jumpHeight again, so the height below starts at startLocation.y, with left equal to
    // jumpDuration, and nears the peak as left falls to 0.
    const float rise = -gravity() * jumpDuration * jumpDuration;
    while (Now() < riseEnd) {
        const float left = riseEnd - Now();
        SetHeight(startLocation.y + rise + left * left * gravity());
        co_await engine::NextFrame{};
    }
    const float fallStart = Now();
    const float fallEnd = fallStart + fallDuration;
    const float peak = startLocation.y + jumpHeight;
    while (Now() < fallEnd) {
        const float fallen = Now() - fallStart;
        SetHeight(peak + fallen * fallen * gravity());
        co_await engine::NextFrame{};
    }
    PlaceAgent(endLocation);
    // Landed where this visit means the agent to be.
    PlaceAgent(endPosition);
    // The brain may be gone by the time the jump ends.
    if (fsm) {
        LeaveState(*fsm);
    }
}

float OffMeshLinkState::GetJumpHeight(glm::vec3 startLocation, glm::vec3 endLocation) const {
    return GetPeakDistance(startLocation, endLocation) - startLocation.y;
}

float OffMeshLinkState::GetPeakDistance(glm::vec3 startLocation, glm::vec3 endLocation) const {
    // The extra unit makes both the rise and the fall at least 1 high, so neither duration can be
    // 0.
    return std::max(startLocation.y, endLocation.y) + 1;
}

float OffMeshLinkState::GetFallDistance(glm::vec3 startLocation, glm::vec3 endLocation) const {
    return GetPeakDistance(startLocation, endLocation) - endLocation.y;
}

float OffMeshLinkState::GetHeightDuration(float distance) const {
    // Inverts distance = |gravity| * t * t, the law the rise and fall loops use; if only one of
    // them changes, the heights no longer meet at the peak. With gravity -10, 2.5 units take 0.5
    // s.
    return std::sqrt(std::abs(distance / gravity()));
}

engine::Routine OffMeshLinkState::DoHorizontal(glm::vec3 startLocation, glm::vec3 endLocation,
                                               float duration) {
    const float t0 = Now();
    const float t1 = t0 + duration;
    while (Now() < t1) {
        // The loop condition keeps the fraction below 1, so the exact end is set only by
        // PlaceAgent after the loop.
        const glm::vec3 along = glm::mix(startLocation, endLocation, (Now() - t0) / (t1 - t0));
        if (fsmTransform) {
            fsmTransform->SetPosition({along.x, fsmTransform->position().y, along.z});
        }
        co_await engine::NextFrame{};
    }
    PlaceAgent(endLocation);
}

void OffMeshLinkState::LeaveState(Mindrels& fsm) {
    fsm.ChangeActiveState(returnToPreviousState ? fsm.previousState() : transitionState.get());
}

void OffMeshLinkState::SetHeight(float height) {
    if (fsmTransform) {
        const glm::vec3 position = fsmTransform->position();
        fsmTransform->SetPosition({position.x, height, position.z});
    }
}

void OffMeshLinkState::PlaceAgent(glm::vec3 position) {
    if (fsmTransform) {
        fsmTransform->SetPosition(position);
    }
}

float OffMeshLinkState::Now() const {
    return time().time();
}

void RegisterOffMeshLinkStateTypes() {
    engine::Register<OffMeshLinkState>("Mindrel.OffMeshLinkState")
        .Base<BaseState>()
        .Field("jumpDelay", &OffMeshLinkState::jumpDelay, "game seconds between entry and take-off")
        .Field("returnToPreviousState", &OffMeshLinkState::returnToPreviousState,
               "after landing, go back to the state before")
        .Field("transitionState", &OffMeshLinkState::transitionState,
               "state switched to after landing otherwise");
}

}  // namespace Mindrel
