/*
 * Fronts one slot of the scene's crowd: requests go to the crowd by slot id and queries read its
 * state back, with answers such as false or zero while there is no slot. OnEnable obtains the id
 * and OnDisable gives it up, while the requested destination and the stop flag live in the
 * component and outlast the slot. CalculatePath goes to the navigation instead, starting from the
 * slot's position, and leaves the agent's own course alone.
 */
#include "engine/nav/nav_mesh_agent.h"

#include "engine/math.h"
#include "engine/nav/nav_crowd.h"
#include "engine/nav/navigation.h"
#include "engine/registration.h"
#include "engine/scene.h"
#include "engine/state_hash.h"

namespace engine {

namespace {

constexpr float kSameTargetSq = 1e-4f;  // a destination within 1 cm of the current one changes nothing

}  // namespace

NavCrowd& NavMeshAgent::crowd() const {
    return scene().navigation().crowd();
}

const NavAgentSlot* NavMeshAgent::slot() const {
    return slotId_ >= 0 ? &crowd().slot(slotId_) : nullptr;
}

bool NavMeshAgent::SetDestination(glm::vec3 target) {
    if (slotId_ < 0) {
        return false;
    }
    NavCrowd& crowd = this->crowd();
    const NavAgentSlot& joined = crowd.slot(slotId_);
    if (!joined.isOnMesh()) {
        return false;
    }
    // The comparison is with the last accepted target, so slow drift adds up: steps of 6 mm give
    // 3.6e-5, ignored, then 1.44e-4, which is sent on. Without hasDestination, asking for the old
    // target again after its path was dropped would do nothing.
    if (joined.hasDestination && SquaredDistance(target, destination_) < kSameTargetSq) {
        return true;
    }
    if (!crowd.SetDestination(slotId_, target)) {
        return false;
    }
    // Stored only once the crowd has accepted it, so a refused target leaves the previous
    // destination in place.
    destination_ = target;
    return true;
}

void NavMeshAgent::SetIsStopped(bool stopped) {
    // Set before Pursue, because the crowd reads the flag through isStopped(). Without a slot it
    // is just kept.
    isStopped_ = stopped;
    if (slotId_ >= 0) {
        crowd().Pursue(slotId_);
    }
}

void NavMeshAgent::ResetPath() {
    if (slotId_ >= 0) {
        crowd().ResetPath(slotId_);
    }
}

glm::vec3 NavMeshAgent::velocity() const {
    return slotId_ >= 0 ? crowd().Velocity(slotId_) : glm::vec3(0);
}

void NavMeshAgent::AddToStateHash(StateHash& hash) const {
    hash.Add(isOnNavMesh());
    // The on-mesh flag is hashed first and decides whether position and velocity follow.
    if (isOnNavMesh()) {
        hash.Add(nextPosition());
        hash.Add(velocity());
    }
    hash.Add(destination_);
    hash.Add(isStopped_);
}

glm::vec3 NavMeshAgent::nextPosition() const {
    // The offset is added to either point: with baseOffset 0.5 the result lies half a metre along
    // kUp from it.
    return (slotId_ >= 0 ? crowd().Position(slotId_) : NavCrowd::Foot(*this)) + kUp * baseOffset;
}

float NavMeshAgent::remainingDistance() const {
    return slotId_ >= 0 ? crowd().RemainingDistance(slotId_) : 0;
}

bool NavMeshAgent::hasPath() const {
    const NavAgentSlot* joined = slot();
    return joined && joined->hasDestination && !joined->arrived && joined->isOnMesh();
}

bool NavMeshAgent::pathPending() const {
    return slotId_ >= 0 && crowd().PathPending(slotId_);
}

bool NavMeshAgent::isOnNavMesh() const {
    const NavAgentSlot* joined = slot();
    return joined && joined->isOnMesh();
}

bool NavMeshAgent::CalculatePath(glm::vec3 target, NavMeshPath& path) const {
    if (!isOnNavMesh()) {
        // Cleared so that a reused path does not keep the corners of an earlier query.
        path.Clear();
        return false;
    }
    return scene().navigation().CalculatePath(slot()->position, target, areaMask, path);
}

bool NavMeshAgent::Warp(glm::vec3 position) {
    return slotId_ >= 0 && crowd().Warp(slotId_, position);
}

bool NavMeshAgent::isOnOffMeshLink() const {
    const NavAgentSlot* joined = slot();
    return joined && joined->isOnLink();
}

// Does not check for a crossing; ask isOnOffMeshLink first.
glm::vec3 NavMeshAgent::offMeshLinkStart() const {
    const NavAgentSlot* joined = slot();
    return joined ? joined->link.ends.start : glm::vec3(0);
}

glm::vec3 NavMeshAgent::offMeshLinkEnd() const {
    const NavAgentSlot* joined = slot();
    return joined ? joined->link.ends.end : glm::vec3(0);
}

void NavMeshAgent::CompleteOffMeshLink() {
    if (slotId_ >= 0) {
        crowd().CompleteOffMeshLink(slotId_);
    }
}

void NavMeshAgent::OnEnable() {
    slotId_ = crowd().Join(*this);
}

void NavMeshAgent::OnDisable() {
    // The crowd needs the id, so it is reset only afterwards; from then on the other methods see
    // no slot.
    crowd().Leave(slotId_);
    slotId_ = -1;
}

// Registers the settings only; the destination and the stop flag are not among the fields.
void RegisterNavMeshAgentTypes() {
    Register<NavMeshAgent>("NavMeshAgent")
        .Field("speed", &NavMeshAgent::speed)
        .Field("angularSpeed", &NavMeshAgent::angularSpeed)
        .Field("acceleration", &NavMeshAgent::acceleration)
        .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .Field("radius", &NavMeshAgent::radius)
        .Field("height", &NavMeshAgent::height)
        .Field("baseOffset", &NavMeshAgent::baseOffset)
        .Field("autoTraverseOffMeshLink", &NavMeshAgent::autoTraverseOffMeshLink)
        .Field("updatePosition", &NavMeshAgent::updatePosition)
        .Field("areaMask", &NavMeshAgent::areaMask);
}

}  // namespace engine
