#include "engine/nav/nav_mesh_agent.h"

#include "engine/math.h"
#include "engine/nav/navigation.h"
#include "engine/registration.h"
#include "engine/scene.h"
#include "engine/state_hash.h"

namespace engine {

bool NavMeshAgent::SetDestination(glm::vec3 target) {
    return scene().navigation().SetDestination(*this, target);
}

void NavMeshAgent::SetIsStopped(bool stopped) {
    isStopped_ = stopped;
    scene().navigation().Pursue(*this);
}

void NavMeshAgent::ResetPath() {
    hasDestination_ = false;
    arrived_ = false;
    scene().navigation().Pursue(*this);
}

glm::vec3 NavMeshAgent::velocity() const {
    return scene().navigation().Velocity(*this);
}

void NavMeshAgent::AddToStateHash(StateHash& hash) const {
    hash.Add(isOnNavMesh());
    if (isOnNavMesh()) {
        hash.Add(nextPosition());
        hash.Add(velocity());
    }
    hash.Add(destination_);
    hash.Add(isStopped_);
}

glm::vec3 NavMeshAgent::nextPosition() const {
    return scene().navigation().Position(*this) + kUp * baseOffset;
}

float NavMeshAgent::remainingDistance() const {
    return scene().navigation().RemainingDistance(*this);
}

bool NavMeshAgent::pathPending() const {
    return scene().navigation().PathPending(*this);
}

bool NavMeshAgent::CalculatePath(glm::vec3 target, NavMeshPath& path) const {
    if (!isOnNavMesh()) {
        path.Clear();
        return false;
    }
    return scene().navigation().CalculatePath(position_, target, areaMask, path);
}

bool NavMeshAgent::Warp(glm::vec3 position) {
    return scene().navigation().Warp(*this, position);
}

void NavMeshAgent::CompleteOffMeshLink() {
    scene().navigation().CompleteOffMeshLink(*this);
}

void NavMeshAgent::OnEnable() {
    scene().navigation().Join(*this);
}

void NavMeshAgent::OnDisable() {
    scene().navigation().Leave(*this);
}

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
