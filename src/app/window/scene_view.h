// The window's forward renderer: the scene's mesh, skinned and particle renderers lit by an ambient term,
// the scene's nearest lights and the player's flashlight, in the scene's fog, batched per mesh and
// material; and the debug view's lines.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/window/gl_program.h"
#include "app/window/view_point.h"
#include "engine/media/renderer.h"

namespace engine {
class Camera;
class Gizmos;
class RenderSettings;
class Scene;
}  // namespace engine

namespace app {

class NodePoses;
class Textures;

class SceneView {
public:
    // The scene's lights a surface is lit by at most, besides the flashlight (as the shader has it).
    static constexpr size_t kMaxLights = 8;

    SceneView();
    ~SceneView();
    SceneView(const SceneView&) = delete;
    SceneView& operator=(const SceneView&) = delete;

    // Compiles the shaders and uploads the primitive meshes; false with the reason in `error`.
    bool Init(std::string& error);
    // Draws the scene into the current viewport.
    void Draw(engine::Scene& scene, const ViewPoint& view, const NodePoses& poses, float alpha,
              Textures& textures);
    // Draws the gizmos' shapes as lines over what is drawn.
    void DrawGizmos(const engine::Gizmos& gizmos, const ViewPoint& view);
    // Draws a navigation mesh's triangles (three corners each) as a see-through surface with its edges,
    // hidden where the scene is in front of it.
    void DrawNavMesh(const std::vector<glm::vec3>& triangles, const ViewPoint& view);

private:
    struct Instance {
        glm::mat4 model;
        glm::vec4 color;
    };
    struct DrawItem {
        bool transparent;
        int mesh;
        GLuint texture;
        Instance instance;
    };
    struct Particle {
        glm::vec3 centre;
        float size;
        glm::vec4 color;
    };
    // A light as the shader takes it (see kLitFragment), with how far the eye is outside its reach.
    struct LightSlot {
        float score;
        glm::vec4 position;
        glm::vec4 direction;
        glm::vec4 color;
    };
    struct LineVertex {
        glm::vec3 position;
        glm::vec4 color;
    };
    struct Mesh;

    void CollectRenderers(engine::Scene& scene, const NodePoses& poses, float alpha, Textures& textures);
    void CollectColliders(engine::Scene& scene, const NodePoses& poses, float alpha);
    void CollectLights(engine::Scene& scene, const ViewPoint& view, const NodePoses& poses, float alpha);
    void SetLights(engine::Scene& scene, const engine::RenderSettings* settings, const ViewPoint& view,
                   bool flashlight, const NodePoses& poses, float alpha);
    void DrawBatches();
    void DrawParticles(engine::Scene& scene, const engine::RenderSettings* settings, const ViewPoint& view);
    void AddLine(glm::vec3 from, glm::vec3 to, glm::vec4 color);
    void DrawLineVertices(GLenum mode, size_t first, size_t count, const ViewPoint& view);
    void AddCircle(glm::vec3 centre, glm::vec3 u, glm::vec3 v, glm::vec4 color);

    GlProgram lit_, billboard_, lines_;
    std::vector<std::unique_ptr<Mesh>> meshes_;  // by engine::PrimitiveType
    std::unique_ptr<GlBuffers> particleBuffers_, lineBuffers_;
    std::vector<DrawItem> items_;
    std::vector<Instance> batch_;
    std::vector<Particle> particles_;
    std::vector<LightSlot> lights_;
    std::array<glm::vec4, kMaxLights> lightPositions_{}, lightDirections_{}, lightColors_{};
    std::vector<LineVertex> lineVertices_;
};

}  // namespace app
