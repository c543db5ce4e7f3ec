/*
 * Shows what the AI is doing on top of the game. Collect rebuilds the list of lines and boxes at
 * each call: trigger volumes, agents' paths, sight cones and then whatever the world draws itself.
 * NavTriangles hands out the navigation mesh from a cache, and DrawLabels writes enemy states and
 * frame figures through ImGui. Collect and NavTriangles return references to members, so their
 * contents change with a later call.
 */
#include "app/window/debug_view.h"

#include <cstdio>

#include <imgui.h>
#include <glm/gtc/matrix_transform.hpp>

#include "agent/base_state.h"
#include "agent/mindrels.h"
#include "app/window/scene_view.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/navigation.h"
#include "engine/physics/collider.h"
#include "engine/scene.h"
#include "engine/world.h"

namespace app {

namespace {

constexpr glm::vec4 kPathColor{1.0f, 0.85f, 0.2f, 1};
constexpr glm::vec4 kSightColor{1.0f, 0.3f, 0.3f, 0.8f};
constexpr glm::vec4 kTriggerColor{0.3f, 1.0f, 0.4f, 0.8f};

}  // namespace

const engine::Gizmos& DebugView::Collect(engine::World& world) {
    gizmos_.Clear();
    AddTriggerVolumes(world);
    AddAgents(world);
    // The colour stays set from one shape to the next, so without this the world's own gizmos
    // would start in the last colour used above.
    gizmos_.SetColor({1, 1, 1, 1});
    world.DrawGizmos(gizmos_);
    return gizmos_;
}

const std::vector<glm::vec3>& DebugView::NavTriangles(engine::World& world) {
    engine::Scene& scene = world.scene();
    engine::SceneObject* first = scene.objects().empty() ? nullptr : scene.objects().front().get();
    // The scene is recognised by its first object, so the triangles are gathered once per scene
    // and a later change to its mesh does not show. In a scene without objects they are gathered
    // at every call.
    if (!navScene_ || navScene_ != first) {
        navScene_ = first;
        navTriangles_.clear();
        scene.navigation().Triangles(navTriangles_);
    }
    return navTriangles_;
}

void DebugView::AddAgents(engine::World& world) {
    for (const auto& object : world.scene().objects()) {
        // The path part comes before the brain part because the latter leaves the loop body early;
        // an object with an agent and no brain still gets its path drawn. The path is worked out
        // again into path_ for the drawing.
        const auto* agent = object->GetComponent<engine::NavMeshAgent>();
        if (agent && object->activeInHierarchy() && agent->hasPath() &&
            agent->CalculatePath(agent->destination(), path_)) {
            gizmos_.SetColor(kPathColor);
            glm::vec3 from = object->node().position();
            for (const glm::vec3 corner : path_.corners) {
                // Both ends are raised by 0.1, clear of the surface the path runs along.
                gizmos_.DrawLine(from + glm::vec3{0, 0.1f, 0}, corner + glm::vec3{0, 0.1f, 0});
                from = corner;
            }
            gizmos_.DrawWireSphere(agent->destination(), 0.3f);
        }
        const auto* brain = object->GetComponent<Mindrel::Mindrels>();
        if (!brain || !object->activeInHierarchy()) {
            continue;
        }
        // The sight cone: its two edges and its rim in the horizontal plane.
        const glm::vec3 eye = brain->GetSightPosition();
        const glm::vec3 look = brain->GetSightDirection();
        // Half the field of view to each side: 90 degrees gives 45, about 0.785 radians. The cap
        // of 359 keeps the two edges of a full circle from falling on one line.
        const float half = glm::radians(std::min(brain->sightFOV, 359.0f) * 0.5f);
        gizmos_.SetColor(kSightColor);
        glm::vec3 previous = eye;
        constexpr int kRimSteps = 12;
        for (int i = 0; i <= kRimSteps; ++i) {
            // Thirteen directions make twelve rim segments: for 90 degrees they run from -45
            // through 0 at i = 6 to 45, in steps of 7.5.
            const float angle = -half + 2 * half * static_cast<float>(i) / kRimSteps;
            // The turn is about the vertical axis, so any slope in the look direction is kept. The
            // 0 as fourth component marks a direction.
            const glm::vec3 edge =
                eye + glm::vec3(glm::rotate(glm::mat4(1), angle, {0, 1, 0}) * glm::vec4(look, 0)) *
                          brain->sightDistance;
            if (i == 0 || i == kRimSteps) {
                gizmos_.DrawLine(eye, edge);
            }
            // The first point has no neighbour yet; previous still holds the eye then.
            if (i > 0) {
                gizmos_.DrawLine(previous, edge);
            }
            previous = edge;
        }
    }
}

void DebugView::AddTriggerVolumes(engine::World& world) {
    gizmos_.SetColor(kTriggerColor);
    for (const auto& object : world.scene().objects()) {
        const auto* collider = object->GetComponent<engine::Collider>();
        if (collider && collider->isTrigger && collider->enabled() && object->activeInHierarchy()) {
            // The box is given by centre and size: bounds from (1,0,1) to (3,2,5) give (2,1,3) and
            // (2,2,4).
            gizmos_.DrawWireCube((collider->boundsMin() + collider->boundsMax()) * 0.5f,
                                 collider->boundsMax() - collider->boundsMin());
        }
    }
}

// Must be called inside an ImGui frame, since it adds to that frame's foreground list.
void DebugView::DrawLabels(engine::World& world, const ViewPoint& view, glm::vec2 screenPixels,
                           double frameSeconds, int stepsThisFrame, int drawCalls) const {
    ImDrawList& list = *ImGui::GetForegroundDrawList();
    // Text keeps its share of the screen: 22 pixels at a height of 1080, 44 at 2160.
    const float size = 22 * screenPixels.y / 1080;
    for (const auto& object : world.scene().objects()) {
        const auto* brain = object->GetComponent<Mindrel::Mindrels>();
        if (!brain || !object->activeInHierarchy()) {
            continue;
        }
        const glm::vec4 clip =
            view.projection * view.view * glm::vec4(object->node().position() + glm::vec3{0, 2.4f, 0}, 1);
        // Such a point is not in front of the camera, and the division below would fail or mirror
        // it onto the screen.
        if (clip.w <= 0) {
            continue;
        }
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        // The vertical is flipped because ImGui counts down from the top: (0.5, 0.5) on a 1920 ×
        // 1080 screen lands at (1440, 270).
        const ImVec2 at{(ndc.x * 0.5f + 0.5f) * screenPixels.x, (0.5f - ndc.y * 0.5f) * screenPixels.y};
        const Mindrel::BaseState* state = brain->currentState();
        const std::string label = object->name() + ": " + (state ? state->name : std::string("none"));
        list.AddText(ImGui::GetFont(), size, at, IM_COL32(255, 240, 120, 255), label.c_str());
    }
    char timing[160];
    std::snprintf(timing, sizeof timing,
                  "AI debug view (F1)   frame %.1f ms   steps %d   draw calls %d   game %.2f s   frame #%llu",
                  frameSeconds * 1000, stepsThisFrame, drawCalls, world.time().gameTime,
                  static_cast<unsigned long long>(world.time().frameCount));
    // Added after the labels, so the strip darkens those that reach the top of the screen, and
    // before its own text, which stays on top.
    list.AddRectFilled({0, 0}, {screenPixels.x, size * 1.6f}, IM_COL32(0, 0, 0, 160));
    list.AddText(ImGui::GetFont(), size, {size * 0.5f, size * 0.3f}, IM_COL32(255, 255, 255, 255), timing);
}

}  // namespace app
