// Navigation of one scene: the navigation mesh baked from navigation-static colliders and off-mesh links,
// path queries over it, and the crowd that moves its agents.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/nav/nav_mesh_path.h"
#include "engine/status.h"

namespace engine {

class NavCrowd;
class NavMeshAgent;
class Scene;

// How the crowd steers its agents, from the "crowd" object of the scene file's "navigation" entry. Ranges
// are in agent radii. bench/crowd_settings_bench measures what each costs and changes in how agents move.
struct NavCrowdSettings {
    // Neighbours (at most six, the nearest) and walls within this range are steered around.
    float collisionQueryRange = 12;
    // How far along its path an agent looks for a straighter way to the corner after next.
    float pathOptimizationRange = 30;
    // The path is shortened toward the farthest corner in sight (a ray cast per agent every frame)...
    bool optimizeVisibility = true;
    // ...and replanned over the next few polygons: one agent a frame, each at most every half second.
    bool optimizeTopology = true;
    // Velocities are sampled around each agent to keep clear of neighbours and walls; off, agents only
    // push apart after they overlap.
    bool obstacleAvoidance = true;
    // The sampling: directions per ring (1 to 32), rings (1 to 4), refinement passes (1 to 8).
    int avoidanceDivisions = 5;
    int avoidanceRings = 2;
    int avoidanceDepth = 2;
};

// Why `settings` cannot steer a crowd; Ok when they can.
Status CheckCrowdSettings(const NavCrowdSettings& settings);

// Bake settings, from the scene file's "navigation" entry, and the crowd made with the mesh.
struct NavBakeSettings {
    float cellSize = 0.2f;
    float cellHeight = 0.1f;
    float agentRadius = 0.4f;
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f;
    NavCrowdSettings crowd;
};

class Navigation {
public:
    explicit Navigation(Scene& scene);
    ~Navigation();
    Navigation(const Navigation&) = delete;
    Navigation& operator=(const Navigation&) = delete;

    // Bakes the navigation mesh from the colliders of the scene's active navigation-static objects and its
    // enabled off-mesh links, replacing any earlier mesh; agents rejoin the new crowd where they stood. A
    // failed bake changes nothing and says why.
    Status Bake(const NavBakeSettings& settings);
    bool hasMesh() const;

    // Plans a path over the areas of `areaMask`: complete when it reaches `to` (its end within the baked
    // agent radius plus a cell across, and the agent height up or down), partial when it ends at the nearest
    // reachable point, invalid (and false) when `from` or `to` is not near the mesh. Not const: the search
    // runs in buffers the navigation keeps for it.
    bool CalculatePath(glm::vec3 from, glm::vec3 to, int areaMask, NavMeshPath& path);
    // The nearest point of the mesh (over the areas of `areaMask`) within `maxDistance` of `point`.
    std::optional<glm::vec3> SamplePosition(glm::vec3 point, float maxDistance,
                                            int areaMask = kAllAreas) const;
    // The walkable surface as triangles, three corners each, appended to `out` (for a debug view to draw).
    void Triangles(std::vector<glm::vec3>& out) const;

    // The frame's navigation step: agents move.
    void Step(float dt);

private:
    // Agents take a slot in the crowd when they are enabled and go through it for everything they ask.
    friend class NavMeshAgent;
    NavCrowd& crowd();

    // The baked mesh, its path query, its links and the crowd (nav_path_query.h, nav_links.h, nav_crowd.h).
    struct Parts;

    Scene* scene_;
    std::unique_ptr<Parts> parts_;
};

}  // namespace engine
