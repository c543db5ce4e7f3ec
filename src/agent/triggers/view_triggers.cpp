/*
 * Judges visibility between agent and players with raycasts, from two opposite ends. One trigger
 * casts from the main camera toward points of the agent's box and holds as soon as one point
 * passes; the other casts from the agent's eye toward each player in range and fails as soon as
 * one line is clear. The first keeps its box and camera between evaluations: updateViewBounds
 * picks whether Wake, Init or Evaluate measures the box, and the camera is looked up on entry and
 * again while there is none.
 */
#include "agent/triggers/view_triggers.h"

#include <cmath>

#include "agent/mindrels.h"
#include "engine/gizmos.h"
#include "engine/log.h"
#include "engine/math.h"
#include "engine/media/camera.h"
#include "engine/media/screen.h"
#include "engine/node.h"
#include "engine/physics/physics_scene.h"
#include "engine/registration.h"
#include "engine/scene.h"

namespace Mindrel {

namespace {

// A box whose half-sizes are shorter than this (squared) is tested at its centre only.
constexpr float kPointBoxSquareExtents = 0.001f;

}  // namespace

void InPlayerViewTrigger::Wake() {
    BaseTrigger::Wake();
    if (updateViewBounds == CachePoint::AtWake) {
        // No brain is passed at wake, so the parent stands in for the agent. GetRaycastPoints
        // later maps the centre through the brain's node, so the box lands on the agent when that
        // parent is the brain's node.
        engine::Node* parent = node().parent();
        viewBounds = GetCombinedBounds(parent ? *parent : node());
    }
}

void InPlayerViewTrigger::Init(Mindrels& fsm) {
    if (updateViewBounds == CachePoint::StateChanged) {
        viewBounds = GetCombinedBounds(fsm.node());
    }
    mainCamera = GetMainCamera();
    if (!mainCamera) {
        log().Warning("No main camera found, 'InPlayerViewTrigger' will not work without a main camera.");
    }
}

bool InPlayerViewTrigger::Evaluate(Mindrels& fsm) {
    if (updateViewBounds == CachePoint::EveryFrame) {
        viewBounds = GetCombinedBounds(fsm.node());
    }
    if (!mainCamera) {
        mainCamera = GetMainCamera();
    }
    // The camera test comes first because the point and ray checks dereference mainCamera.
    return mainCamera && CheckIfInPlayerCameraView(fsm.node(), fsm.raycastLayers);
}

engine::Camera* InPlayerViewTrigger::GetMainCamera() {
    return engine::Camera::main(scene());
}

engine::Bounds InPlayerViewTrigger::GetCombinedBounds(engine::Node& node) {
    renderers_.clear();
    node.object().GetComponentsInChildren(renderers_);
    engine::Bounds combined{node.position(), glm::vec3(0)};
    for (size_t i = 0; i < renderers_.size(); ++i) {
        // The first box replaces the empty one instead of joining it, or the node's position would
        // be drawn in: a renderer from x 2 to 3 on a node at x 0 would give a box from 0 to 3.
        if (i == 0) {
            combined = renderers_[i]->bounds();
        } else {
            combined.Encapsulate(renderers_[i]->bounds());
        }
    }
    // Only the centre becomes local, so a box measured once still follows the agent as it moves.
    // The extents keep the world size they had when measured.
    combined.center = node.InverseTransformPoint(combined.center);
    return combined;
}

bool InPlayerViewTrigger::CheckIfInPlayerCameraView(engine::Node& node, int layers) {
    const RaycastPoints raycastPoints = GetRaycastPoints(node);
    for (int i = 0; i < raycastPoints.count; ++i) {
        const glm::vec3 point = raycastPoints.points[static_cast<size_t>(i)];
        // The screen test runs first, so a point off the screen costs no raycast.
        if (PointIsWithinScreenCoordinates(point) && NoRaycastAgainstBounds(node, point, layers)) {
            return true;
        }
    }
    return false;
}

InPlayerViewTrigger::RaycastPoints InPlayerViewTrigger::GetRaycastPoints(const engine::Node& node) const {
    const glm::vec3 c = node.TransformPoint(viewBounds.center);
    const glm::vec3 e = viewBounds.extents;
    // Half-sizes of 0.01 on each axis give 0.0003 and leave the centre alone; 0.02 on each gives
    // 0.0012 and adds the corners.
    if (engine::SquaredLength(e) <= kPointBoxSquareExtents) {
        return {{c}, 1};
    }
    // The corner offsets lie along the world axes and do not turn with the node.
    return {{c, c + glm::vec3(e.x, e.y, e.z), c + glm::vec3(-e.x, e.y, e.z), c + glm::vec3(e.x, -e.y, e.z),
             c + glm::vec3(-e.x, -e.y, e.z), c + glm::vec3(e.x, e.y, -e.z), c + glm::vec3(-e.x, e.y, -e.z),
             c + glm::vec3(e.x, -e.y, -e.z), c + glm::vec3(-e.x, -e.y, -e.z)},
            9};
}

bool InPlayerViewTrigger::PointIsWithinScreenCoordinates(glm::vec3 point) const {
    const glm::vec3 screen = mainCamera->WorldToScreenPoint(point);
    // A positive depth is required because a point behind the camera could still project inside
    // the screen. Points exactly on the screen's edge do not count.
    return screen.z > 0 && screen.x > 0 && screen.x < static_cast<float>(engine::Screen::width) &&
           screen.y > 0 && screen.y < static_cast<float>(engine::Screen::height);
}

bool InPlayerViewTrigger::NoRaycastAgainstBounds(const engine::Node& node, glm::vec3 point, int layers) {
    const glm::vec3 origin = mainCamera->node().position();
    engine::RaycastHit hit;
    if (!scene().physics().Raycast(origin, engine::SafeNormalize(point - origin), hit,
                                   mainCamera->farClipPlane, layers)) {
        return true;
    }
    // A collider on a child node is part of the agent; any other hit hides the point.
    return hit.node && (hit.node == &node || hit.node->IsChildOf(node));
}

bool IsObstructedFromPlayers::Evaluate(Mindrels& fsm) {
    debugRays_.clear();
    const glm::vec3 eye = fsm.GetSightPosition(fsm.sightTransform.get());
    const float maxSq = maximumCheckDistance * maximumCheckDistance;
    for (const engine::Ref<engine::Node>& player : objectFinder->GetTransforms()) {
        const glm::vec3 toPlayer = player->position() - eye;
        const float sqrDistance = engine::SquaredLength(toPlayer);
        // Skipped players cannot make the result false, so it is true when all of them are out of
        // range. A player exactly at maximumCheckDistance is skipped too.
        if (sqrDistance >= maxSq) {
            continue;
        }
        // Stored before the cast, so the gizmos also show the clear line that ended the loop;
        // players after it in the list get no ray.
        debugRays_.emplace_back(eye, player->position());
        engine::RaycastHit hit;
        // The ray is only as long as the way to the player, so nothing behind the player can count
        // as an obstruction.
        if (!scene().physics().Raycast(eye, engine::SafeNormalize(toPlayer), hit, std::sqrt(sqrDistance),
                                       fsm.raycastLayers)) {
            return false;
        }
    }
    return true;
}

void IsObstructedFromPlayers::DrawGizmos(engine::Gizmos& gizmos) const {
    for (const auto& [start, end] : debugRays_) {
        gizmos.DrawLine(start, end);
    }
}

void RegisterViewTriggerTypes() {
    engine::Register<InPlayerViewTrigger>("Mindrel.InPlayerViewTrigger")
        .Base<BaseTrigger>()
        .Field("updateViewBounds", &InPlayerViewTrigger::updateViewBounds,
               "when the agent's box is measured again from its renderers");
    engine::Register<IsObstructedFromPlayers>("Mindrel.IsObstructedFromPlayers")
        .Base<BaseTrigger>()
        .Field("maximumCheckDistance", &IsObstructedFromPlayers::maximumCheckDistance,
               "players farther than this are not checked");
}

}  // namespace Mindrel
