#include "engine/nav/nav_crowd.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>

#include <algorithm>
#include <optional>

#include <glm/gtc/type_ptr.hpp>

#include "engine/math.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/node.h"

namespace engine {

namespace {

constexpr float kMovedSq = 1e-6f;  // a node further than 1 mm from where it was left was moved
// The crowd slows down toward a path's end without ever quite reaching it: this near counts as there.
constexpr float kArrivalDistance = 0.05f;
constexpr float kTurnSpeedSq = 1e-4f;

bool IsPending(unsigned char targetState) {
    return targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

// Length of the crowd agent's way to the end of what it knows of its path.
float CornerDistance(const dtCrowdAgent& agent) {
    glm::vec3 from = glm::make_vec3(agent.npos);
    if (agent.ncorners == 0) {
        return glm::distance(from, glm::make_vec3(agent.corridor.getTarget()));
    }
    float total = 0;
    for (int i = 0; i < agent.ncorners; ++i) {
        const glm::vec3 corner = glm::make_vec3(&agent.cornerVerts[3 * i]);
        total += glm::distance(from, corner);
        from = corner;
    }
    return total;
}

// Turns the node about the vertical toward the direction of `velocity`, by at most `maxDegrees`.
void TurnToward(Node& node, glm::vec3 velocity, float maxDegrees) {
    if (velocity.x * velocity.x + velocity.z * velocity.z < kTurnSpeedSq) {
        return;
    }
    node.SetRotation(TurnAboutVerticalToward(node.rotation(), node.forward(), velocity, maxDegrees));
}

}  // namespace

// ---- Placing agents

NavAgentSlot::Settings NavCrowd::SettingsOf(const NavMeshAgent& agent) {
    return {NonNegative(agent.speed),
            NonNegative(agent.acceleration),
            NonNegative(agent.radius),
            std::max(agent.height, 0.01f),
            agent.areaMask,
            agent.autoTraverseOffMeshLink};
}

// Notes where the agent is now and, when it writes its position, puts the node there (only when it moved:
// every write counts as a change of the node's placement).
void NavCrowd::SettleNode(NavAgentSlot& slot) {
    NavMeshAgent& agent = *slot.agent;
    Node& node = agent.node();
    if (slot.isOnMesh()) {
        slot.position = glm::make_vec3(crowd_->getAgent(slot.crowdIndex)->npos);
        const glm::vec3 placed = slot.position + kUp * agent.baseOffset;
        if (agent.updatePosition && placed != slot.nodePosition) {
            node.SetPosition(placed);
        }
    }
    slot.nodePosition = node.position();
}

// Teleports the agent (or tries to bring it onto the mesh) and lets it walk on to its destination.
void NavCrowd::Place(NavAgentSlot& slot, glm::vec3 position) {
    slot.link = {};
    AddToCrowd(slot, position);
    SettleNode(slot);
    Pursue(slot);
}

// ---- Movement requests

const dtQueryFilter& NavCrowd::AgentFilter(const NavAgentSlot& slot) const {
    return *crowd_->getFilter(crowd_->getAgent(slot.crowdIndex)->params.queryFilterType);
}

// Asks the crowd to walk the agent to `point`.
bool NavCrowd::RequestMove(NavAgentSlot& slot, glm::vec3 point) {
    const std::optional<NavMeshPoint> goal = paths_.Nearest(point, AgentFilter(slot));
    if (!goal) {
        crowd_->resetMoveTarget(slot.crowdIndex);
        return false;
    }
    return RequestMove(slot, *goal);
}

// The same, with the point's polygon and nearest point already found. A goal that moved within the polygon
// of the current request (a chased player) keeps the planned path and moves its end, so that asking every
// frame is cheap.
bool NavCrowd::RequestMove(NavAgentSlot& slot, const NavMeshPoint& goal) {
    const int index = slot.crowdIndex;
    dtCrowdAgent& crowdAgent = *crowd_->getEditableAgent(index);
    const dtQueryFilter& filter = *crowd_->getFilter(crowdAgent.params.queryFilterType);
    if (goal.polygon != crowdAgent.targetRef ||
        !(crowdAgent.targetState == DT_CROWDAGENT_TARGET_VALID || IsPending(crowdAgent.targetState))) {
        return crowd_->requestMoveTarget(index, goal.polygon, glm::value_ptr(goal.position));
    }
    dtVcopy(crowdAgent.targetPos, glm::value_ptr(goal.position));
    if (crowdAgent.targetState == DT_CROWDAGENT_TARGET_VALID && !crowdAgent.partial) {
        paths_.MoveCorridorEnd(crowdAgent.corridor, goal.position, filter);
    }
    return true;
}

// Where the crowd walks the agent for `destination`: there, or, for an agent that waits at links, to the
// start of the first link on its way (which becomes the link ahead).
glm::vec3 NavCrowd::NextGoal(NavAgentSlot& slot, glm::vec3 destination) {
    if (slot.link.phase == NavLinkPhase::Ahead) {
        slot.link = {};
    }
    const NavMeshAgent& agent = *slot.agent;
    if (agent.autoTraverseOffMeshLink || links_.empty()) {
        return destination;
    }
    if (const std::optional<NavLinkEnds> ahead =
            paths_.FirstLink(slot.position, destination, agent.areaMask)) {
        slot.link = {NavLinkPhase::Ahead, *ahead};
        return ahead->start;
    }
    return destination;
}

// `found` is the polygon and nearest point of the destination, when the caller has just found them.
void NavCrowd::PursueToward(NavAgentSlot& slot, glm::vec3 destination, const NavMeshPoint* found) {
    if (!slot.isOnMesh() || slot.link.phase == NavLinkPhase::Waiting) {
        return;
    }
    if (slot.agent->isStopped() || !slot.hasDestination || slot.arrived) {
        crowd_->resetMoveTarget(slot.crowdIndex);
        return;
    }
    const glm::vec3 next = NextGoal(slot, destination);
    if (found && next == destination) {
        RequestMove(slot, *found);
    } else {
        RequestMove(slot, next);
    }
}

void NavCrowd::Pursue(NavAgentSlot& slot) {
    PursueToward(slot, slot.agent->destination(), nullptr);
}

void NavCrowd::Pursue(int id) {
    Pursue(slots_[id]);
}

bool NavCrowd::SetDestination(int id, glm::vec3 target) {
    NavAgentSlot& slot = slots_[id];
    if (!slot.isOnMesh()) {
        return false;
    }
    // One polygon search per new destination: the crowd walks to the one found here.
    const std::optional<NavMeshPoint> found = paths_.Nearest(target, AgentFilter(slot));
    if (!found) {
        return false;
    }
    slot.hasDestination = true;
    slot.arrived = false;
    PursueToward(slot, target, &*found);
    return true;
}

void NavCrowd::ResetPath(int id) {
    NavAgentSlot& slot = slots_[id];
    slot.hasDestination = false;
    slot.arrived = false;
    Pursue(slot);
}

bool NavCrowd::Warp(int id, glm::vec3 position) {
    if (!crowd_) {
        return false;
    }
    NavAgentSlot& slot = slots_[id];
    const std::optional<NavMeshPoint> nearest = paths_.Nearest(position, slot.agent->areaMask);
    if (!nearest) {
        return false;
    }
    slot.hasDestination = false;
    slot.arrived = false;
    Place(slot, nearest->position);
    return slot.isOnMesh();
}

void NavCrowd::CompleteOffMeshLink(int id) {
    NavAgentSlot& slot = slots_[id];
    if (slot.isOnLink() && slot.isOnMesh()) {
        Place(slot, slot.link.ends.end);
    }
}

glm::vec3 NavCrowd::Velocity(int id) const {
    const NavAgentSlot& slot = slots_[id];
    return slot.isOnMesh() ? glm::make_vec3(crowd_->getAgent(slot.crowdIndex)->vel) : glm::vec3(0);
}

float NavCrowd::RemainingDistance(int id) const {
    const NavAgentSlot& slot = slots_[id];
    if (!slot.isOnMesh() || !slot.hasDestination || slot.arrived) {
        return 0;
    }
    return CornerDistance(*crowd_->getAgent(slot.crowdIndex));
}

bool NavCrowd::PathPending(int id) const {
    const NavAgentSlot& slot = slots_[id];
    return slot.isOnMesh() && IsPending(crowd_->getAgent(slot.crowdIndex)->targetState);
}

// ---- The frame

void NavCrowd::SyncAgent(NavAgentSlot& slot) {
    const NavMeshAgent& agent = *slot.agent;
    if (SquaredDistance(agent.node().position(), slot.nodePosition) > kMovedSq) {
        Place(slot, Foot(agent));
    }
    if (slot.isOnMesh()) {
        PushSettings(slot);
    }
}

void NavCrowd::PushSettings(NavAgentSlot& slot) {
    const NavMeshAgent& agent = *slot.agent;
    const NavAgentSlot::Settings settings = SettingsOf(agent);
    if (settings == slot.pushed) {
        return;
    }
    const bool rerouted =
        settings.areaMask != slot.pushed.areaMask || settings.autoTraverse != slot.pushed.autoTraverse;
    slot.pushed = settings;
    const dtCrowdAgentParams params = MakeParams(settings);
    crowd_->updateAgentParameters(slot.crowdIndex, &params);
    if (rerouted) {
        Pursue(slot);
    }
}

// Notes the crossings the crowd makes by itself (agents that may cross on their own).
void NavCrowd::TrackCrossing(NavAgentSlot& slot) {
    const dtCrowdAgent& crowdAgent = *crowd_->getAgent(slot.crowdIndex);
    const bool crossing = crowdAgent.state == DT_CROWDAGENT_STATE_OFFMESH;
    if (crossing && slot.link.phase != NavLinkPhase::Crossing) {
        slot.link = {NavLinkPhase::Crossing,
                     links_.Crossing(glm::make_vec3(crowdAgent.corridor.getPos()), slot.position)};
    } else if (!crossing && slot.link.phase == NavLinkPhase::Crossing) {
        slot.link = {};
    }
}

// Whether the agent has come near enough the end of the path it walks: its destination (within the stopping
// distance) or the start of the link ahead (within its radius).
bool NavCrowd::ReachedGoal(const NavAgentSlot& slot) const {
    const dtCrowdAgent& crowdAgent = *crowd_->getAgent(slot.crowdIndex);
    const bool ahead = slot.link.phase == NavLinkPhase::Ahead;
    if (!slot.hasDestination || slot.arrived || (!ahead && slot.link.phase != NavLinkPhase::None) ||
        crowdAgent.targetState != DT_CROWDAGENT_TARGET_VALID) {
        return false;
    }
    if (crowdAgent.ncorners > 0 && !(crowdAgent.cornerFlags[crowdAgent.ncorners - 1] & DT_STRAIGHTPATH_END)) {
        return false;
    }
    const float reach = std::max(ahead ? slot.pushed.radius : slot.agent->stoppingDistance, kArrivalDistance);
    return CornerDistance(crowdAgent) <= reach;
}

void NavCrowd::FinishStep(NavAgentSlot& slot, float dt) {
    if (!slot.isOnMesh()) {
        return;
    }
    TrackCrossing(slot);
    if (ReachedGoal(slot)) {
        if (slot.link.phase == NavLinkPhase::Ahead) {
            slot.link.phase = NavLinkPhase::Waiting;
        } else {
            slot.arrived = true;
        }
        crowd_->resetMoveTarget(slot.crowdIndex);
    }
    SettleNode(slot);
    const NavMeshAgent& agent = *slot.agent;
    if (agent.angularSpeed > 0) {
        TurnToward(agent.node(), glm::make_vec3(crowd_->getAgent(slot.crowdIndex)->vel),
                   agent.angularSpeed * dt);
    }
}

void NavCrowd::Step(float dt) {
    if (!crowd_) {
        return;
    }
    for (const int id : joinOrder_) {
        SyncAgent(slots_[id]);
    }
    crowd_->update(dt, nullptr);
    RemoveDrainedAgents();
    for (const int id : joinOrder_) {
        FinishStep(slots_[id], dt);
    }
}

}  // namespace engine
