// Transitions on how the players see the agent: on the player's screen and not hidden behind anything,
// or hidden from every player within a distance.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "agent/base_trigger.h"
#include "engine/media/renderer.h"
#include "engine/ref.h"

namespace engine {
class Camera;
class Node;
}  // namespace engine

namespace Mindrel {

// Holds when the centre or a corner of the agent's box is on the main camera's screen and the camera's
// ray toward that point meets the agent (or nothing) first.
class InPlayerViewTrigger : public BaseTrigger {
public:
    // When the agent's box is measured again from its renderers.
    CachePoint updateViewBounds = CachePoint::AtWake;

    std::string DefaultDisplayName() const override { return "In Player View"; }
    // Measures the box of the object above this trigger's (this trigger's own object when it has no
    // parent), if the box is measured at wake.
    void Wake() override;
    // Warns once per entry when there is no main camera; evaluations find one later.
    void Init(Mindrels& fsm) override;
    bool Evaluate(Mindrels& fsm) override;

    // The scene's main camera (enabled, tagged "MainCamera"), or none.
    virtual engine::Camera* GetMainCamera();
    // The world box of every renderer on the node's object and below it, its centre in the node's local
    // space; an empty box at the node without renderers.
    virtual engine::Bounds GetCombinedBounds(engine::Node& node);

protected:
    engine::Ref<engine::Camera> mainCamera;
    engine::Bounds viewBounds;

private:
    // The box's centre and, unless the box is a point, its eight corners; the count says how many are set.
    struct RaycastPoints {
        std::array<glm::vec3, 9> points;
        int count = 0;
    };

    bool CheckIfInPlayerCameraView(engine::Node& node, int layers);
    RaycastPoints GetRaycastPoints(const engine::Node& node) const;
    bool PointIsWithinScreenCoordinates(glm::vec3 point) const;
    bool NoRaycastAgainstBounds(const engine::Node& node, glm::vec3 point, int layers);

    std::vector<engine::Renderer*> renderers_;  // scratch for the search, kept for its capacity
};

// Holds when no player within maximumCheckDistance has a clear line to the agent's eye; any hit on the
// way counts, the player's own body included, and so does an empty player list.
class IsObstructedFromPlayers : public BaseTrigger {
public:
    float maximumCheckDistance = 100;

    std::string DefaultDisplayName() const override { return "Is Obstructed From Players"; }
    bool Evaluate(Mindrels& fsm) override;
    // The rays of the last evaluation.
    void DrawGizmos(engine::Gizmos& gizmos) const override;

private:
    std::vector<std::pair<glm::vec3, glm::vec3>> debugRays_;  // start and end, kept for its capacity
};

void RegisterViewTriggerTypes();

}  // namespace Mindrel
