// An agent that walks the navigation mesh toward a destination, moved by the scene's crowd each frame.
#pragma once

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/nav/nav_mesh_path.h"

namespace engine {

class NavMeshAgent : public Component {
public:
    // Settings (scene fields).
    float speed = 3.5f;
    float angularSpeed = 120.0f;  // degrees per second; 0 means the agent never turns its node
    float acceleration = 8.0f;
    float stoppingDistance = 0.0f;
    float radius = 0.5f;
    float height = 2.0f;
    float baseOffset = 0.0f;
    bool autoTraverseOffMeshLink = true;
    bool updatePosition = true;  // write the agent's position to the node each frame
    int areaMask = kAllAreas;

    // Asks the crowd for a path to `target`; false when no point of the mesh is near it.
    bool SetDestination(glm::vec3 target);
    glm::vec3 destination() const { return destination_; }
    bool isStopped() const { return isStopped_; }
    void SetIsStopped(bool stopped);
    void ResetPath();
    glm::vec3 velocity() const;
    glm::vec3 nextPosition() const;
    float remainingDistance() const;
    bool hasPath() const;
    bool pathPending() const { return false; }
    // Whether the agent is on the navigation mesh (joined the crowd).
    bool isOnNavMesh() const;

    // Plans a path from the agent's position without moving it.
    bool CalculatePath(glm::vec3 target, NavMeshPath& path) const;
    // Moves the agent to a point of the mesh at once, dropping its path; false when none is near.
    bool Warp(glm::vec3 position);

    // Off-mesh links: with autoTraverseOffMeshLink off, the agent stops at a link's start and waits.
    bool isOnOffMeshLink() const;
    glm::vec3 offMeshLinkStart() const;
    glm::vec3 offMeshLinkEnd() const;
    // Finishes the link the agent waits on: it continues from the link's end.
    void CompleteOffMeshLink();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Navigation;
    glm::vec3 destination_{0};
    bool isStopped_ = false;
    int crowdIndex_ = -1;
};

}  // namespace engine
