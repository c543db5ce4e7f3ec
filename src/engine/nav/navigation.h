// Navigation of one scene: the navigation mesh baked from navigation-static colliders and off-mesh links,
// path queries over it, and the crowd that moves its agents.
#pragma once

#include <memory>
#include <optional>

#include <glm/glm.hpp>

#include "engine/nav/nav_mesh_path.h"
#include "engine/status.h"

namespace engine {

class NavMeshAgent;
class Scene;

// Bake settings, from the scene file's "navigation" entry.
struct NavBakeSettings {
    float cellSize = 0.2f;
    float cellHeight = 0.1f;
    float agentRadius = 0.4f;
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f;
};

class Navigation {
public:
    explicit Navigation(Scene& scene);
    ~Navigation();
    Navigation(const Navigation&) = delete;
    Navigation& operator=(const Navigation&) = delete;

    // Bakes the navigation mesh from the colliders of the scene's active navigation-static objects and its
    // off-mesh links, replacing any earlier mesh; agents rejoin the new crowd.
    Status Bake(const NavBakeSettings& settings);
    bool hasMesh() const;

    // Plans a path over the areas of `areaMask`: complete when it reaches `to`, partial when it ends at the
    // nearest reachable point, invalid when `from` is off the mesh.
    bool CalculatePath(glm::vec3 from, glm::vec3 to, int areaMask, NavMeshPath& path) const;
    // The nearest point of the mesh within `maxDistance` of `point`.
    std::optional<glm::vec3> SamplePosition(glm::vec3 point, float maxDistance) const;

    // The frame's navigation step: agents move.
    void Step(float dt);

private:
    friend class NavMeshAgent;
    struct Impl;
    Scene* scene_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
