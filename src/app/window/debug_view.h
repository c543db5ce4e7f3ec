// The AI debug view (F1): what a developer of enemy behaviour needs to see over the game — the walkable
// navigation mesh, each agent's path, destination and sight cone, its state's name above its head, the
// trigger volumes, the gizmos the components draw, and the frame time with the steps it ran and the draw
// calls it took.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/gizmos.h"
#include "engine/nav/nav_mesh_path.h"
#include "engine/ref.h"

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace app {

struct ViewPoint;

class DebugView {
public:
    // Gathers this frame's shapes: agents and triggers, then World::DrawGizmos.
    const engine::Gizmos& Collect(engine::World& world);
    // The current scene's navigation mesh, three corners a triangle, read once per scene.
    const std::vector<glm::vec3>& NavTriangles(engine::World& world);
    // Draws the state names and the timing panel with ImGui, inside the current frame.
    void DrawLabels(engine::World& world, const ViewPoint& view, glm::vec2 screenPixels, double frameSeconds,
                    int stepsThisFrame, int drawCalls) const;

private:
    void AddAgents(engine::World& world);
    void AddTriggerVolumes(engine::World& world);

    engine::Gizmos gizmos_;
    // The navigation mesh of the scene whose first object is `navScene_`.
    std::vector<glm::vec3> navTriangles_;
    engine::Ref<engine::SceneObject> navScene_;
    engine::NavMeshPath path_;
};

}  // namespace app
