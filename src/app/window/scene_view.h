// The window's forward renderer. Each view's draw list (draw_list.h) is submitted: the shadow-casting spot's
// depth first, then the view's depth, then its batches lit in linear light by the ambient light and the
// scene's lights with metallic-roughness shading, normal maps, emissive light and the scene's fog, skinned
// meshes moved by their joints on the GPU, then the particles. Each fragment is tone-mapped (filmic) with
// the scene's vignette and film grain as it is shaded, straight into the window, where its depth stays for
// the debug view's lines.
#pragma once

#include <iosfwd>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/window/draw_list.h"
#include "app/window/gl_program.h"
#include "app/window/gpu_models.h"

namespace engine {
class Gizmos;
class Scene;
}  // namespace engine

namespace app {

class NodePoses;
class Textures;

class SceneView {
public:
    explicit SceneView(std::ostream& errors);
    ~SceneView();
    SceneView(const SceneView&) = delete;
    SceneView& operator=(const SceneView&) = delete;

    // Compiles the shaders and makes the shadow map; false with the reason in `error`.
    bool Init(std::string& error);
    // Starts a frame of the window's size: clears it.
    void BeginFrame(int width, int height);
    // Draws the scene as `view` sees it into `viewport` of the window (x, y from the bottom left, width,
    // height in pixels), over whatever was there.
    void Draw(engine::Scene& scene, const ViewPoint& view, const NodePoses& poses, float alpha,
              Textures& textures, glm::ivec4 viewport);
    // Draws the gizmos' shapes as lines over what is drawn.
    void DrawGizmos(const engine::Gizmos& gizmos, const ViewPoint& view);
    // Draws a navigation mesh's triangles (three corners each) as a see-through surface with its edges,
    // hidden where the scene is in front of it.
    void DrawNavMesh(const std::vector<glm::vec3>& triangles, const ViewPoint& view);

    // Draw calls of the last frame, and how many renderers its views left out.
    int drawCalls() const { return drawCalls_; }
    int culled() const { return culled_; }

private:
    struct LineVertex {
        glm::vec3 position;
        glm::vec4 color;
    };
    struct ShadowMap;

    void DrawShadows(Textures& textures);
    void SetLights(const GlProgram& lit);
    enum class Pass { kDepth, kShaded };
    void DrawBatches(std::span<const DrawBatch> batches, Textures& textures, Pass pass);
    void UseLitProgram(const DrawBatch& batch);
    void SetSurface(const DrawBatch& batch, Textures& textures);
    void DrawParticles(const ViewPoint& view);
    void SetFog(const GlProgram& program, const ViewPoint& view) const;
    void SetDisplay(const GlProgram& program, glm::ivec4 viewport) const;
    void AddLine(glm::vec3 from, glm::vec3 to, glm::vec4 color);
    void DrawLineVertices(GLenum mode, size_t first, size_t count, const ViewPoint& view);
    void AddCircle(glm::vec3 centre, glm::vec3 u, glm::vec3 v, glm::vec4 color);

    DrawList list_;
    GpuModels models_;
    GlProgram lit_[8];  // surfaces, by variant (LitVariant in the source)
    GlProgram depth_, billboard_, lines_;
    GlProgram* program_ = nullptr;  // the one in use while batches are drawn
    std::unique_ptr<ShadowMap> shadowMap_;
    std::unique_ptr<GlBuffers> particleBuffers_, lineBuffers_;
    GLuint instances_ = 0, joints_ = 0;
    const DrawBatch* lastSurface_ = nullptr;
    std::vector<glm::vec4> lightPositions_, lightDirections_, lightColors_;
    std::vector<LineVertex> lineVertices_;
    uint32_t frames_ = 0;
    int drawCalls_ = 0;
    int culled_ = 0;
};

}  // namespace app
