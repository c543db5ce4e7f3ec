// What a frame draws, worked out on the CPU without a GL context: the scene's renderers that a view sees,
// one item per mesh primitive, sorted and grouped into batches of one mesh and one material (instances of
// a mesh that repeats); the lights that reach the view; and, for the spot light that casts shadows, the
// batches it sees. The window's SceneView uploads and submits it; the benchmark times it alone.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/media/bounds.h"
#include "engine/media/model.h"
#include "engine/media/render_settings.h"
#include "engine/media/renderer.h"

namespace engine {
class Camera;
class Scene;
}  // namespace engine

namespace app {

class NodePoses;

// Where a picture is taken from: OpenGL's view and projection and the eye's axes in the world.
struct ViewPoint {
    glm::mat4 view{1};
    glm::mat4 projection{1};
    glm::vec3 eye{0};
    glm::vec3 forward{0, 0, 1};
    glm::vec3 right{1, 0, 0};
    glm::vec3 up{0, 1, 0};
    // Whether the solid colliders of objects without a renderer are drawn too (as boxes, spheres and
    // capsules), so that a scene made for simulation shows its walls and bodies.
    bool showsColliders = false;
};

// The view through a camera placed by `cameraWorld` (the world has +Z forward, OpenGL looks down -Z).
ViewPoint ViewThrough(const engine::Camera& camera, const glm::mat4& cameraWorld, float aspect);
// The box around the scene's colliders (the extent of its rooms and walls).
engine::Bounds CollidersBox(const engine::Scene& scene);
// A view from above and behind the scene's objects, for a scene without a camera (the agent sandbox); it
// shows the colliders too.
ViewPoint Overview(engine::Scene& scene, float aspect);

// The six planes of a view volume, from a view-projection matrix; a box is out when it lies wholly
// beyond one of them.
class Frustum {
public:
    explicit Frustum(const glm::mat4& viewProjection);
    bool Sees(const engine::Bounds& box) const;
    bool Sees(glm::vec3 centre, float radius) const;

private:
    glm::vec4 planes_[6];
};

// The colours of scene files are sRGB, as a colour picker shows them; lighting adds up linear light.
glm::vec3 LinearFromSrgb(glm::vec3 srgb);

// One copy of a mesh: where it is drawn, the colour (linear) its material is tinted with, and the local
// lights it is lit by (indices of DrawList::lights, -1 for none) besides the global ones.
struct DrawInstance {
    static constexpr int kLocalLights = 3;  // as the shader has it

    glm::mat4 model;
    glm::vec4 tint;
    glm::vec4 lights;
};

// A run of instances of one primitive with one material. `material` indexes the model's materials (-1
// for its default); `texture` names the texture a primitive renderer's material gives (empty for none).
// A skinned batch is one instance whose vertices follow `jointCount` matrices from `firstJoint`.
struct DrawBatch {
    const engine::Model* model = nullptr;
    const engine::ModelPrimitive* primitive = nullptr;
    int material = -1;
    const std::string* texture = nullptr;
    bool transparent = false;
    uint32_t firstInstance = 0;
    uint32_t instanceCount = 0;
    uint32_t firstJoint = 0;
    uint32_t jointCount = 0;

    // Whether its material is alpha-tested: drawn where its colour is opaque enough, and nowhere else.
    bool masked() const {
        return material >= 0 &&
               model->materials[static_cast<size_t>(material)].alphaMode == engine::AlphaMode::Mask;
    }
    // Whether it is opaque everywhere it is drawn, as depth-only passes need.
    bool solid() const { return !transparent && !masked(); }
};

// A light as the shader takes it, in linear colour: position.w is 0 for a point, 1 for a spot, 2 for a
// directional light; direction.w the cosine of a spot's half angle; colour.a its range.
struct DrawLight {
    glm::vec4 position;
    glm::vec4 direction;
    glm::vec4 color;
};

// The shadow-casting spot light that lights every surface the view sees (the player's flashlight): the
// light, its view-projection and the batches of what it sees.
struct ShadowView {
    bool on = false;
    DrawLight light{};
    glm::mat4 viewProjection{1};
    uint32_t firstBatch = 0;
    uint32_t batchCount = 0;
};

// A linear colour as the screen shows it: the filmic curve with the screen's gamma in it (as the shaders have
// it).
glm::vec3 Displayed(glm::vec3 linear);

// How the scene looks as a whole: its settings read once per frame, colours linear but the background's,
// which is what the screen shows where nothing is drawn (the night, or the fog).
struct LookSettings {
    glm::vec3 ambient{0};
    glm::vec3 background{0};
    bool fog = false;
    glm::vec3 fogColor{0};
    float fogDensity = 0;
    float vignette = 0;
    float filmGrain = 0;
};

// A spark of a particle system, drawn as a glowing disc facing the eye (colour linear).
struct DrawParticle {
    glm::vec3 centre;
    float size;
    glm::vec4 color;
};

class DrawList {
public:
    // The lights besides the shadow-casting spot that a view is lit by at most (as the shader has it).
    static constexpr size_t kMaxLights = 32;

    DrawList();

    // Works out what `view` sees of the scene, its objects placed `alpha` of the way between the last two
    // steps.
    // Keeps its buffers from frame to frame: building a frame like the last allocates nothing.
    void Build(engine::Scene& scene, const ViewPoint& view, const NodePoses& poses, float alpha);

    // What the view sees: opaque batches, then see-through ones from far to near.
    std::span<const DrawBatch> batches() const { return {batches_.data(), viewBatches_}; }
    std::span<const DrawBatch> shadowBatches() const {
        return {batches_.data() + shadow_.firstBatch, shadow_.batchCount};
    }
    const std::vector<DrawInstance>& instances() const { return instances_; }
    const std::vector<glm::mat4>& joints() const { return joints_; }
    // The lights of the view besides the shadow-casting spot, nearest the eye first: each surface is lit by
    // the few of them that reach it most (DrawInstance::lights).
    const std::vector<DrawLight>& lights() const { return lights_; }
    const std::vector<DrawParticle>& particles() const { return particles_; }
    const ShadowView& shadow() const { return shadow_; }
    const LookSettings& look() const { return look_; }
    // Renderers the view volume left out this frame.
    int culled() const { return culled_; }
    // The draw calls the window submits for the list: the shadow map's and the depth pre-pass's (solid
    // batches only: alpha-tested and see-through surfaces cast no shadow and hide nothing), every batch
    // shaded, and one for the particles.
    int drawCalls() const;

    // The model of the unit primitives (a mesh per engine::PrimitiveType, in its order) that renderers
    // without a model of their own draw.
    const engine::Model& primitives() const { return *primitives_; }

private:
    // One primitive of one renderer in one pass, before sorting into batches.
    struct Item {
        uint64_t key;
        const engine::Model* model;
        const engine::ModelPrimitive* primitive;
        int material;
        const std::string* texture;
        bool transparent;
        uint32_t firstJoint;
        uint32_t jointCount;
        float depth;  // from the eye
        DrawInstance instance;
    };
    struct LightCandidate {
        float score;
        DrawLight light;
    };

    void ReadSettings(engine::Scene& scene);
    void CollectLights(engine::Scene& scene, const ViewPoint& view, const NodePoses& poses, float alpha);
    void PlaceShadow(const DrawLight& spot, const glm::mat4& from, float halfAngle);
    void CollectRenderers(const NodePoses& poses, float alpha);
    void CollectColliders(engine::Scene& scene, const NodePoses& poses, float alpha);
    void AddRenderer(const engine::Renderer& renderer, const glm::mat4& world);
    void AddPrimitive(engine::PrimitiveType type, const glm::mat4& world, glm::vec4 tint,
                      const std::string* texture);
    void AddModel(const engine::MeshRenderer& renderer, const glm::mat4& world, glm::vec4 tint);
    // Whether the view or the shadow-casting light sees the box; what the next items go to, and the local
    // lights they are lit by.
    bool Place(const engine::Bounds& box);
    glm::vec4 LocalLights(const engine::Bounds& box) const;
    void AddItem(const engine::Model& model, const engine::ModelPrimitive& primitive, int material,
                 const std::string* texture, const DrawInstance& instance, uint32_t firstJoint,
                 uint32_t jointCount, bool transparent);
    void Batch();
    void CollectParticles(engine::Scene& scene);
    uint16_t IdOf(const engine::Model* model);
    uint16_t IdOf(const std::string& texture);

    std::shared_ptr<const engine::Model> primitives_;
    const engine::RenderSettings defaults_;  // for a scene that has none
    std::vector<const engine::Renderer*> renderers_;
    std::vector<Item> items_;
    std::vector<uint32_t> order_;
    std::vector<DrawBatch> batches_;
    size_t viewBatches_ = 0;
    std::vector<DrawInstance> instances_;
    std::vector<glm::mat4> joints_;
    std::vector<LightCandidate> candidates_;
    std::vector<DrawLight> lights_;
    glm::vec4 placedLights_{-1};
    std::vector<DrawParticle> particles_;
    std::vector<const engine::Model*> modelIds_;
    std::unordered_map<std::string, uint16_t> textureIds_;
    ShadowView shadow_;
    Frustum shadowFrustum_{glm::mat4(1)};
    LookSettings look_;
    Frustum frustum_{glm::mat4(1)};
    glm::vec3 eye_{0};
    bool inView_ = false;
    bool inShadow_ = false;
    int culled_ = 0;
};

}  // namespace app
