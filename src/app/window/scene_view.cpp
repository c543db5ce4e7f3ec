/*
 * Each view is drawn in stages that build on one another: Draw has the list built, uploads its
 * instances once, fills the shadow map, lays down the view's depth, shades the batches against
 * that depth and adds the particles. Init has to succeed first, and BeginFrame opens each window
 * frame before its views are drawn. The stages share the instance and joint buffers, the program
 * in use and the last surface set. DrawGizmos and DrawNavMesh come after Draw, because they rely
 * on the viewport and depth it leaves behind; both fill the same line vertices and send them
 * through DrawLineVertices.
 */
#include "app/window/scene_view.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <ostream>
#include <tuple>

#include "app/window/node_poses.h"
#include "app/window/scene_shaders.h"
#include "app/window/textures.h"
#include "engine/gizmos.h"
#include "engine/media/model.h"
#include "engine/scene.h"

namespace app {

namespace {

// Texels along each side of the square map. The texture and the viewport in DrawShadows both take
// it, so they stay the same size.
constexpr GLsizei kShadowSize = 1024;
// The uniform binding point where the programs' Joints blocks and the joints_ buffer meet.
constexpr GLuint kJointsBinding = 0;
constexpr glm::vec4 kNavFill{0.2f, 0.6f, 1.0f, 0.22f};
constexpr glm::vec4 kNavEdge{0.4f, 0.75f, 1.0f, 0.6f};
// A primitive renderer's surface: a dull, non-metallic paint or wood.
constexpr float kPrimitiveRoughness = 0.8f;

// The lit program's variants, by what is in them: an alpha test, the shadow-casting spot, highlights (the
// models' metallic-roughness; the primitives' paint is matt).
enum LitVariant : int { kMaskedVariant = 1, kSpotVariant = 2, kGlossyVariant = 4, kLitVariants = 8 };

// Texture units of the lit shader, and the bits of its uMaps that say which a material has.
enum Unit : GLint {
    // Each map has a unit of its own, so that all five can be bound at once.
    kBaseColorUnit = 0,
    kNormalUnit = 1,
    kMetallicRoughnessUnit = 2,
    kEmissiveUnit = 3,
    kShadowUnit = 4
};
enum MapBit : int { kBaseColorBit = 1, kNormalBit = 2, kMetallicRoughnessBit = 4, kEmissiveBit = 8 };


}  // namespace

// The depth of what the shadow-casting spot light sees.
struct SceneView::ShadowMap {
    // Zero until Make runs. GL ignores the name 0 when deleting, so a map that was never made can
    // be destroyed.
    GLuint frame = 0, depth = 0;

    ~ShadowMap() {
        glDeleteFramebuffers(1, &frame);
        glDeleteTextures(1, &depth);
    }

    // Writes `error` only on failure, which is how Init learns the outcome.
    void Make(std::string& error) {
        glGenTextures(1, &depth);
        glBindTexture(GL_TEXTURE_2D, depth);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        // With the comparison mode below, linear filtering blends the results of neighbouring
        // comparisons rather than their depths, which softens the shadow's edge.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
        const float lit[] = {1, 1, 1, 1};  // beyond the map nothing is in shadow
        glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, lit);
        // A lookup compares a reference depth with the stored one and gives 1 where the reference
        // is less or equal, so lit, and 0 where something nearer the light is in the way.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &frame);
        glBindFramebuffer(GL_FRAMEBUFFER, frame);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth, 0);
        // There is no colour attachment, and GL 3.3 counts a framebuffer whose draw or read buffer
        // names a missing one as incomplete. This has to come before the status check.
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            error = "the shadow map's target is incomplete";
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
};

SceneView::SceneView(std::ostream& errors) : models_(errors) {}

// Defined here, where ShadowMap is a complete type, as its unique_ptr needs. Only these two
// buffers are held as bare names; the GL context must still be current.
SceneView::~SceneView() {
    const GLuint buffers[] = {instances_, joints_};
    glDeleteBuffers(2, buffers);
}

// `error` has to be empty on entry: the last line takes any text in it as a failure.
bool SceneView::Init(std::string& error) {
    for (int variant = 0; variant < kLitVariants; ++variant) {
        // GLSL wants #version before anything else, so the defines go between it and the shared
        // source. Variant 5 is 1 + 4, and gets ALPHA_MASK and GLOSSY but not SHADOW_SPOT.
        const std::string source = std::string("#version 330 core\n") +
                                   ((variant & kMaskedVariant) ? "#define ALPHA_MASK\n" : "") +
                                   ((variant & kSpotVariant) ? "#define SHADOW_SPOT\n" : "") +
                                   ((variant & kGlossyVariant) ? "#define GLOSSY\n" : "") + kLitFragment;
        if (!lit_[variant].Build(kLitVertex, source.c_str(), error)) {
            return false;
        }
    }
    if (!depth_.Build(kDepthVertex, kDepthFragment, error) ||
        !billboard_.Build(kBillboardVertex, kBillboardFragment, error) ||
        !lines_.Build(kLineVertex, kLineFragment, error)) {
        return false;
    }
    // GLSL 3.30 cannot name a block's binding in the shader, so it is set from here, once for each
    // linked program.
    glUniformBlockBinding(depth_.id(), glGetUniformBlockIndex(depth_.id(), "Joints"), kJointsBinding);
    for (const GlProgram& lit : lit_) {
        glUniformBlockBinding(lit.id(), glGetUniformBlockIndex(lit.id(), "Joints"), kJointsBinding);
    }
    // A sampler's unit is kept by its program, so setting it once here lasts for every later
    // frame.
    for (const GlProgram& lit : lit_) {
        lit.Use();
        lit.Set("uBaseColorMap", kBaseColorUnit);
        lit.Set("uNormalMap", kNormalUnit);
        lit.Set("uMetallicRoughnessMap", kMetallicRoughnessUnit);
        lit.Set("uEmissiveMap", kEmissiveUnit);
        lit.Set("uShadowMap", kShadowUnit);
    }
    glGenBuffers(1, &instances_);
    glGenBuffers(1, &joints_);
    glBindBuffer(GL_UNIFORM_BUFFER, joints_);
    // Room for the largest skin, without contents yet. DrawBatches overwrites the start of it for
    // each skinned batch, so a batch may not have more than kMaxJoints joints.
    glBufferData(GL_UNIFORM_BUFFER, engine::ModelSkin::kMaxJoints * sizeof(glm::mat4), nullptr,
                 GL_STREAM_DRAW);
    glBindBufferBase(GL_UNIFORM_BUFFER, kJointsBinding, joints_);

    particleBuffers_ = std::make_unique<GlBuffers>();
    glBindVertexArray(particleBuffers_->vertexArray);
    // A quad one unit wide around the particle's centre, its corners in order round the edge, so
    // that a triangle fan makes triangles 0-1-2 and 0-2-3 of it.
    const glm::vec2 corners[] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffers_->vertices);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    FloatAttribute(0, 2, sizeof(glm::vec2), 0);
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffers_->instances);
    FloatAttribute(1, 3, sizeof(DrawParticle), offsetof(DrawParticle, centre), true);
    FloatAttribute(2, 1, sizeof(DrawParticle), offsetof(DrawParticle, size), true);
    FloatAttribute(3, 4, sizeof(DrawParticle), offsetof(DrawParticle, color), true);

    lineBuffers_ = std::make_unique<GlBuffers>();
    glBindVertexArray(lineBuffers_->vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, lineBuffers_->vertices);
    FloatAttribute(0, 3, sizeof(LineVertex), offsetof(LineVertex, position));
    FloatAttribute(1, 4, sizeof(LineVertex), offsetof(LineVertex, color));
    glBindVertexArray(0);

    shadowMap_ = std::make_unique<ShadowMap>();
    shadowMap_->Make(error);
    return error.empty();
}

// Called once a window frame, however many views follow: the counts start at zero here and each
// Draw adds to them.
void SceneView::BeginFrame(int width, int height) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 1);
    // Clearing ignores the viewport but obeys the scissor and the depth mask. The drawing methods
    // leave the scissor off and depth writes on, so the whole window is cleared.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Goes to the shaders as uSeed in SetDisplay, so it differs from one frame to the next.
    ++frames_;
    drawCalls_ = 0;
    culled_ = 0;
}

void SceneView::Draw(engine::Scene& scene, const ViewPoint& view, const NodePoses& poses, float alpha,
                     Textures& textures, glm::ivec4 viewport) {
    // Everything below reads the list, so it is built first. Rebuilding it ends the use of batch
    // pointers kept from the view before.
    list_.Build(scene, view, poses, alpha);
    culled_ += list_.culled();
    drawCalls_ += list_.drawCalls();
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    // One upload serves the shadow, depth and shaded passes; each batch finds its part of the
    // buffer by firstInstance.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list_.instances().size() * sizeof(DrawInstance)),
                 list_.instances().data(), GL_STREAM_DRAW);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);  // the world is left-handed; both sides are drawn rather than guessing winding
    DrawShadows(textures);

    // DrawShadows may have left its own framebuffer and viewport in place, so both are set again
    // for the view.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(viewport.x, viewport.y, viewport.z, viewport.w);
    // The viewport does not limit glClear. Without the scissor, a second view on the right half of
    // the window would wipe the first on the left.
    glEnable(GL_SCISSOR_TEST);
    glScissor(viewport.x, viewport.y, viewport.z, viewport.w);
    const glm::vec3 background = list_.look().background;
    glClearColor(background.x, background.y, background.z, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // UseLitProgram adds the same spot bit, so only four of the eight programs can be wanted for
    // this view: 2, 3, 6 and 7 with a shadow, 0, 1, 4 and 5 without. Setting up those four is
    // enough.
    const int spot = list_.shadow().on ? kSpotVariant : 0;
    billboard_.Use();
    billboard_.Set("uViewProjection", view.projection * view.view);
    SetFog(billboard_, view);
    SetDisplay(billboard_, viewport);
    for (const int variant :
         {spot, spot | kMaskedVariant, spot | kGlossyVariant, spot | kMaskedVariant | kGlossyVariant}) {
        const GlProgram& lit = lit_[variant];
        lit.Use();
        lit.Set("uViewProjection", view.projection * view.view);
        SetFog(lit, view);
        SetDisplay(lit, viewport);
        SetLights(lit);
    }
    // Depth first, so that the costly shading runs once a pixel, for what is in front.
    depth_.Use();
    depth_.Set("uViewProjection", view.projection * view.view);
    // DrawBatches sets uSkinned through program_, and in a depth pass it does not choose a program
    // itself.
    program_ = &depth_;
    DrawBatches(list_.batches(), textures, Pass::kDepth);
    // The shaded pass draws solid surfaces again at the depth already stored, which GL_LESS would
    // reject. This needs both vertex shaders to arrive at the same depth for a vertex.
    glDepthFunc(GL_LEQUAL);
    glActiveTexture(GL_TEXTURE0 + kShadowUnit);
    glBindTexture(GL_TEXTURE_2D, shadowMap_->depth);
    program_ = nullptr;
    DrawBatches(list_.batches(), textures, Pass::kShaded);
    glDepthFunc(GL_LESS);
    // Last, so that the particles are tested against the depth of the surfaces and blend over
    // their finished colours.
    DrawParticles(view);
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
}

// Runs before the view's own passes and uses the instances Draw has uploaded. The framebuffer and
// viewport are not put back here; Draw does that.
void SceneView::DrawShadows(Textures& textures) {
    const ShadowView& shadow = list_.shadow();
    // The old map stays as it is, since no variant with kSpotVariant is chosen while the shadow is
    // off.
    if (!shadow.on) {
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, shadowMap_->frame);
    glViewport(0, 0, kShadowSize, kShadowSize);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth away from the light, by more on slopes, so that a surface does not
    // shadow itself through rounding and the map's coarse texels. Larger values detach shadows
    // from what casts them.
    glPolygonOffset(2.0f, 4.0f);
    depth_.Use();
    depth_.Set("uViewProjection", shadow.viewProjection);
    program_ = &depth_;
    DrawBatches(list_.shadowBatches(), textures, Pass::kDepth);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// Expects `lit` to be in use. The lights are split into three parallel arrays, where the same
// index means the same light; the member vectors keep their memory from call to call.
void SceneView::SetLights(const GlProgram& lit) {
    const std::vector<DrawLight>& lights = list_.lights();
    lightPositions_.clear();
    lightDirections_.clear();
    lightColors_.clear();
    for (const DrawLight& light : lights) {
        lightPositions_.push_back(light.position);
        lightDirections_.push_back(light.direction);
        lightColors_.push_back(light.color);
    }
    const int count = static_cast<int>(lights.size());
    lit.Set("uAmbient", list_.look().ambient);
    if (count > 0) {
        lit.Set("uLightPosition", lightPositions_.data(), count);
        lit.Set("uLightDirection", lightDirections_.data(), count);
        lit.Set("uLightColor", lightColors_.data(), count);
    }
    // The matrix has to be the one DrawShadows drew the map with, or lookups would land on the
    // wrong texels.
    if (const ShadowView& shadow = list_.shadow(); shadow.on) {
        lit.Set("uSpotPosition", shadow.light.position);
        lit.Set("uSpotDirection", shadow.light.direction);
        lit.Set("uSpotColor", shadow.light.color);
        lit.Set("uShadowMatrix", shadow.viewProjection);
    }
}

// Depth alone (of the surfaces that are solid everywhere), or shaded with the lit program the batch's
// material needs.
void SceneView::DrawBatches(std::span<const DrawBatch> batches, Textures& textures, Pass pass) {
    const bool shading = pass == Pass::kShaded;
    // It points into a list that is rebuilt for each view, so it must not outlive a pass; clearing
    // it also makes the first shaded batch set its surface.
    lastSurface_ = nullptr;
    bool blending = false;
    for (const DrawBatch& batch : batches) {
        // A depth pass writes whole triangles, so a see-through or cut-out surface would hide what
        // should be visible through it.
        if (!shading && !batch.solid()) {
            continue;
        }
        if (shading) {
            // The order matters: SetSurface writes its uniforms to the program chosen here, and a
            // change of program makes it set them all again.
            UseLitProgram(batch);
            SetSurface(batch, textures);
            // State changes only where opaque and transparent batches meet. Blended surfaces leave
            // depth alone, so that one drawn early does not hide another behind it that is drawn
            // later.
            if (batch.transparent != blending) {
                blending = batch.transparent;
                blending ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                glDepthMask(blending ? GL_FALSE : GL_TRUE);
            }
        }
        // Set for every batch, because the program keeps the value from the one before.
        program_->Set("uSkinned", batch.jointCount > 0 ? 1 : 0);
        if (batch.jointCount > 0) {
            // Replaces the joints of the previous skinned batch. Only those in use are copied: 20
            // joints of 64 bytes are 1280 bytes, taken from firstJoint on in the list.
            glBindBuffer(GL_UNIFORM_BUFFER, joints_);
            glBufferSubData(GL_UNIFORM_BUFFER, 0,
                            static_cast<GLsizeiptr>(batch.jointCount * sizeof(glm::mat4)),
                            list_.joints().data() + batch.firstJoint);
        }
        const GpuPrimitive& primitive = models_.Primitive(*batch.primitive);
        glBindVertexArray(primitive.vertexArray);
        // GL 3.3 draws have no first-instance argument, so the attributes are pointed at the
        // batch's part of the buffer before each draw. The vertex array does not remember this
        // binding, hence the bind here.
        glBindBuffer(GL_ARRAY_BUFFER, instances_);
        SetInstances(batch.firstInstance);
        glDrawElementsInstanced(GL_TRIANGLES, primitive.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(batch.instanceCount));
    }
    // The last batch may have been transparent. Depth writes have to be back on for the next depth
    // pass, and for clearing depth at all.
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

// The bits add up to the index: a masked model under the shadow-casting spot is 1 + 2 + 4 = 7, a
// plain primitive without it is 0. Primitives are known by the address of the list's own model.
void SceneView::UseLitProgram(const DrawBatch& batch) {
    const bool primitive = batch.model == &list_.primitives();
    GlProgram* wanted = &lit_[(batch.masked() ? kMaskedVariant : 0) | (list_.shadow().on ? kSpotVariant : 0) |
                              (primitive ? 0 : kGlossyVariant)];
    if (wanted != program_) {
        program_ = wanted;
        program_->Use();
        // Uniforms belong to a program, so the new one may still hold another surface's values.
        lastSurface_ = nullptr;
    }
}

// The batch's material: a model's own, or a primitive's plain paint with the texture its renderer names.
void SceneView::SetSurface(const DrawBatch& batch, Textures& textures) {
    // Consecutive batches with the same model, material and named texture skip the binds and
    // uniforms below.
    if (lastSurface_ && lastSurface_->model == batch.model && lastSurface_->material == batch.material &&
        lastSurface_->texture == batch.texture) {
        return;
    }
    lastSurface_ = &batch;
    const engine::Model& model = *batch.model;
    static const engine::ModelMaterial kDefault;
    const bool primitive = &model == &list_.primitives();
    // A negative material index means the batch has none and takes the defaults.
    const engine::ModelMaterial& material =
        batch.material >= 0 ? model.materials[static_cast<size_t>(batch.material)] : kDefault;
    int maps = 0;
    // A negative index or a texture id of 0 leaves the bit clear. The unit may then still hold an
    // earlier surface's texture, and uMaps is what says not to count on it.
    const auto bind = [&](Unit unit, int bit, int index, TextureEncoding encoding) {
        const GLuint id = index >= 0 ? models_.Texture(model, index, encoding) : 0;
        if (id) {
            maps |= bit;
            glActiveTexture(GL_TEXTURE0 + unit);
            glBindTexture(GL_TEXTURE_2D, id);
        }
    };
    bind(kBaseColorUnit, kBaseColorBit, material.baseColorTexture, TextureEncoding::Srgb);
    // After the material's own base colour, so that the named texture takes its place on the same
    // unit. If it has no id, the material's stays.
    if (batch.texture) {
        if (const GLuint named = textures.Get(*batch.texture, TextureEncoding::Srgb).id) {
            maps |= kBaseColorBit;
            glActiveTexture(GL_TEXTURE0 + kBaseColorUnit);
            glBindTexture(GL_TEXTURE_2D, named);
        }
    }
    bind(kNormalUnit, kNormalBit, material.normalTexture, TextureEncoding::Linear);
    bind(kMetallicRoughnessUnit, kMetallicRoughnessBit, material.metallicRoughnessTexture,
         TextureEncoding::Linear);
    bind(kEmissiveUnit, kEmissiveBit, material.emissiveTexture, TextureEncoding::Srgb);
    // A surface with a base colour and a normal map sends 1 + 2 = 3.
    program_->Set("uMaps", maps);
    program_->Set("uBaseColor", material.baseColorFactor);
    program_->Set("uMetallic", primitive ? 0.0f : material.metallicFactor);
    program_->Set("uRoughness", primitive ? kPrimitiveRoughness : material.roughnessFactor);
    program_->Set("uEmissive", material.emissiveFactor);
    // Transparency is asked first, so a transparent batch sends 2 even if its material is masked.
    program_->Set("uAlphaMode", batch.transparent                               ? 2
                                : material.alphaMode == engine::AlphaMode::Mask ? 1
                                                                                : 0);
    program_->Set("uAlphaCutoff", material.alphaCutoff);
    program_->Set("uNormalScale", material.normalScale);
}

// Expects Draw to have set the billboard program's matrix, fog and display values for this view;
// only the camera's axes are added here.
void SceneView::DrawParticles(const ViewPoint& view) {
    const std::vector<DrawParticle>& particles = list_.particles();
    if (particles.empty()) {
        return;
    }
    billboard_.Use();
    billboard_.Set("uRight", view.right);
    billboard_.Set("uUp", view.up);
    glEnable(GL_BLEND);
    // Adds each particle's light to what is there: 0.5 at alpha 0.4 over 0.2 gives 0.4. Sums do
    // not depend on order, so the particles need no sorting.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    // Depth is still tested, so walls hide particles, but particles do not hide one another.
    glDepthMask(GL_FALSE);
    glBindVertexArray(particleBuffers_->vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffers_->instances);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particles.size() * sizeof(DrawParticle)),
                 particles.data(), GL_STREAM_DRAW);
    glDrawArraysInstanced(GL_TRIANGLE_FAN, 0, 4, static_cast<GLsizei>(particles.size()));
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Expects `program` to be in use. The switch is sent when fog is off too, or the program would
// keep the last view's.
void SceneView::SetFog(const GlProgram& program, const ViewPoint& view) const {
    const LookSettings& look = list_.look();
    program.Set("uEye", view.eye);
    program.Set("uFog", look.fog ? 1 : 0);
    program.Set("uFogColor", look.fogColor);
    program.Set("uFogDensity", look.fogDensity);
}

void SceneView::SetDisplay(const GlProgram& program, glm::ivec4 viewport) const {
    const LookSettings& look = list_.look();
    // The corner goes along with the size because a fragment's coordinates count from the window's
    // corner, not the view's.
    program.Set("uViewport", glm::vec4(viewport));
    program.Set("uVignette", look.vignette);
    program.Set("uGrain", look.filmGrain);
    // An unsigned uniform has to be set by the unsigned call; glUniform1i would be an error.
    glUniform1ui(program.Uniform("uSeed"), frames_);
}

void SceneView::AddLine(glm::vec3 from, glm::vec3 to, glm::vec4 color) {
    lineVertices_.push_back({from, color});
    lineVertices_.push_back({to, color});
}

// `u` and `v` are the circle's radii along two perpendicular directions and so set its plane and
// size. Each of the 24 chords spans 15 degrees; at i = 6 the angle is a quarter turn and the chord
// starts at centre + v.
void SceneView::AddCircle(glm::vec3 centre, glm::vec3 u, glm::vec3 v, glm::vec4 color) {
    constexpr int kSteps = 24;
    for (int i = 0; i < kSteps; ++i) {
        const float a = 6.2831853f * i / kSteps, b = 6.2831853f * (i + 1) / kSteps;
        AddLine(centre + u * std::cos(a) + v * std::sin(a), centre + u * std::cos(b) + v * std::sin(b),
                color);
    }
}

void SceneView::DrawGizmos(const engine::Gizmos& gizmos, const ViewPoint& view) {
    using Shape = engine::Gizmos::Shape;
    lineVertices_.clear();
    for (const engine::Gizmos::Item& item : gizmos.items()) {
        if (item.shape == Shape::Line) {
            AddLine(item.a, item.b, item.color);
        } else if (item.shape == Shape::Cube || item.shape == Shape::WireCube) {
            // A cube's `b` is its full size, so its faces lie half of that from the centre `a`.
            // Solid and wire cubes are both drawn as edges.
            const glm::vec3 half = item.b * 0.5f;
            // Four edges run along each axis, twelve in all. For a cube of size 2 at the origin,
            // axis 0 with corner (-1, 1) gives the edge from (-1, -1, 1) to (1, -1, 1).
            for (int axis = 0; axis < 3; ++axis) {
                const int u = (axis + 1) % 3, v = (axis + 2) % 3;
                for (const glm::vec2 corner :
                     {glm::vec2{-1, -1}, glm::vec2{-1, 1}, glm::vec2{1, -1}, glm::vec2{1, 1}}) {
                    glm::vec3 from = item.a, to = item.a;
                    from[axis] -= half[axis];
                    to[axis] += half[axis];
                    from[u] = to[u] = item.a[u] + corner.x * half[u];
                    from[v] = to[v] = item.a[v] + corner.y * half[v];
                    AddLine(from, to, item.color);
                }
            }
        } else {
            // The remaining shapes are drawn as spheres: `b.x` is the radius, and three circles
            // lie in the xz, xy and yz planes.
            const float r = item.b.x;
            AddCircle(item.a, {r, 0, 0}, {0, 0, r}, item.color);
            AddCircle(item.a, {r, 0, 0}, {0, r, 0}, item.color);
            AddCircle(item.a, {0, r, 0}, {0, 0, r}, item.color);
        }
    }
    glDisable(GL_DEPTH_TEST);  // the overlay shows through walls: that is what it is for
    DrawLineVertices(GL_LINES, 0, lineVertices_.size(), view);
}

void SceneView::DrawNavMesh(const std::vector<glm::vec3>& triangles, const ViewPoint& view) {
    // Lifted off the floor it lies on, so that the floor does not hide it.
    constexpr glm::vec3 kLift{0, 0.04f, 0};
    lineVertices_.clear();
    // The fill's corners come first and the edges after them, so one vector serves both draws. Two
    // triangles make 6 fill vertices, then 12 for their edges, which start at index 6.
    for (const glm::vec3 corner : triangles) {
        lineVertices_.push_back({corner + kLift, kNavFill});
    }
    // Written as i + 2 so that an empty list does not wrap below zero and leftover corners at the
    // end make no edges.
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        for (size_t k = 0; k < 3; ++k) {
            AddLine(triangles[i + k] + kLift, triangles[i + (k + 1) % 3] + kLift, kNavEdge);
        }
    }
    // DrawGizmos leaves the depth test off, so it is not taken for granted here.
    glEnable(GL_DEPTH_TEST);
    // The edges lie in the plane of the fill; if the fill wrote its depth, they would fail the
    // test against it.
    glDepthMask(GL_FALSE);
    DrawLineVertices(GL_TRIANGLES, 0, triangles.size(), view);
    DrawLineVertices(GL_LINES, triangles.size(), lineVertices_.size() - triangles.size(), view);
    glDepthMask(GL_TRUE);
}

// Uploads only the wanted range, so the draw starts at 0 and not at `first`. Nothing is sent or
// changed for an empty range.
void SceneView::DrawLineVertices(GLenum mode, size_t first, size_t count, const ViewPoint& view) {
    if (count == 0) {
        return;
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    lines_.Use();
    lines_.Set("uViewProjection", view.projection * view.view);
    glBindVertexArray(lineBuffers_->vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, lineBuffers_->vertices);
    // Gives the buffer new storage each time, so the edges' upload does not disturb the fill drawn
    // just before from the same buffer.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(LineVertex)),
                 lineVertices_.data() + first, GL_STREAM_DRAW);
    glDrawArrays(mode, 0, static_cast<GLsizei>(count));
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

}  // namespace app
