// Transitions on the agent's navigation: standing on an off-mesh link, and whether the nearest player can
// be reached over the navigation mesh.
#pragma once

#include <limits>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "agent/base_trigger.h"
#include "engine/nav/nav_mesh_path.h"
#include "engine/ref.h"

namespace engine {
class NavMeshAgent;
}

namespace Mindrel {

class IsOnOffMeshLinkTrigger : public BaseTrigger {
public:
    std::string DefaultDisplayName() const override { return "Is On Off Mesh Link"; }
    // Finds the navigation agent on the brain's own object the first time (and again once it is gone).
    void Init(Mindrels& fsm) override;
    bool Evaluate(Mindrels& fsm) override;

private:
    engine::Ref<engine::NavMeshAgent> navMeshAgent;
    bool hasNavMeshAgent = false;
};

// Holds when the path toward the nearest player ends within ureachableThreshold of that player. The path
// is planned again only when the player has moved. When reachability cannot be judged (no navigation
// agent, no player, no usable path) both the normal and the inverted trigger fire.
class PathReachableTrigger : public BaseTrigger {
public:
    float ureachableThreshold = 0.1f;
    // Compare the path's end with the player in the horizontal plane only.
    bool ignoreYPosition = true;

    std::string DefaultDisplayName() const override { return "Path Status"; }
    void Init(Mindrels& fsm) override;
    bool Evaluate(Mindrels& fsm) override;
    // Spheres at the path's corners and at the destination it was planned for.
    void DrawGizmos(engine::Gizmos& gizmos) const override;

private:
    bool EndsNearTarget(glm::vec3 target) const;

    engine::Ref<engine::NavMeshAgent> navMeshAgent;
    glm::vec3 previousDestination{std::numeric_limits<float>::infinity()};
    std::optional<engine::NavMeshPath> path;
};

void RegisterNavigationTriggerTypes();

}  // namespace Mindrel
