// An agent that walks the navigation mesh toward a destination, moved by the scene's crowd each frame.
#pragma once

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/nav/nav_mesh_path.h"

namespace engine {

class NavCrowd;
struct NavAgentSlot;

// Enabling the agent joins the crowd at the nearest mesh point to its node (less baseOffset); disabling it
// leaves the crowd and drops its destination. Whenever the node is not where the navigation last left it,
// someone else moved it, and the agent continues from the node's new position (keeping its destination):
// with updatePosition off that is the one way the node and the agent meet again.
class NavMeshAgent : public Component {
public:
    // Settings (scene fields); negative speeds, acceleration, radius or height count as 0.
    float speed = 3.5f;
    // Degrees per second the node turns about the vertical toward the agent's velocity; 0: never turned.
    float angularSpeed = 120.0f;
    float acceleration = 8.0f;
    float stoppingDistance = 0.0f;  // it brakes once its path's end is this near (or a few centimetres)
    float radius = 0.5f;
    float height = 2.0f;
    float baseOffset = 0.0f;  // the node stands this far above the agent's point on the mesh
    bool autoTraverseOffMeshLink = true;
    bool updatePosition = true;  // write the agent's position to the node each frame
    int areaMask = kAllAreas;

    // Asks the crowd for a path to `target`; false when the agent is not on the mesh or no point of the
    // mesh is near the target. Asking again for the same destination (within a centimetre) changes nothing,
    // so it may be asked every frame. A stopped agent keeps the new destination until it resumes.
    bool SetDestination(glm::vec3 target);
    glm::vec3 destination() const { return destination_; }
    bool isStopped() const { return isStopped_; }
    // Stopping brakes the agent and keeps its destination; resuming walks on toward it.
    void SetIsStopped(bool stopped);
    void ResetPath();
    glm::vec3 velocity() const;
    // Where the agent is simulated to be (where the node goes when updatePosition is on).
    glm::vec3 nextPosition() const;
    // Along the path's next few corners; 0 without a path.
    float remainingDistance() const;
    // Whether it is on its way to a destination (stopped or not); false once it has arrived.
    bool hasPath() const;
    // Whether the crowd is still planning the way to the destination.
    bool pathPending() const;
    // Whether the agent is on the navigation mesh (joined the crowd).
    bool isOnNavMesh() const;

    // Plans a path from the agent's position without moving it.
    bool CalculatePath(glm::vec3 target, NavMeshPath& path) const;
    // Moves the agent to a point of the mesh at once, dropping its path; false when none is near.
    bool Warp(glm::vec3 position);

    // Off-mesh links: with autoTraverseOffMeshLink off, an agent whose way to its destination crosses a link
    // walks to within its radius of the link's start and waits there until CompleteOffMeshLink (or until it
    // is disabled, warped or moved). With it on, the crowd carries the agent across and these report the
    // crossing while it lasts.
    bool isOnOffMeshLink() const;
    glm::vec3 offMeshLinkStart() const;
    glm::vec3 offMeshLinkEnd() const;
    // Finishes the link the agent is on: it continues from the link's end toward its destination.
    void CompleteOffMeshLink();

    void OnEnable() override;
    void OnDisable() override;
    // The simulated position and velocity, the destination and whether it is stopped.
    void AddToStateHash(StateHash& hash) const override;

private:
    NavCrowd& crowd() const;
    // What the crowd knows of the agent; null while it is disabled.
    const NavAgentSlot* slot() const;

    // What was asked of the agent, kept while it is disabled; the crowd reads it through destination() and
    // isStopped().
    glm::vec3 destination_{0};
    bool isStopped_ = false;
    int slotId_ = -1;  // its slot in the scene's crowd, from OnEnable to OnDisable
};

void RegisterNavMeshAgentTypes();

}  // namespace engine
