#include "app/window/scene_view.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "app/window/node_poses.h"
#include "app/window/primitive_mesh.h"
#include "app/window/scene_shaders.h"
#include "app/window/textures.h"
#include "engine/gizmos.h"
#include "engine/media/camera.h"
#include "engine/media/light.h"
#include "engine/media/particle_system.h"
#include "engine/media/render_settings.h"
#include "engine/media/renderer.h"
#include "engine/physics/collider.h"
#include "engine/scene.h"

namespace app {

namespace {

constexpr int kPrimitiveCount = static_cast<int>(engine::PrimitiveType::Quad) + 1;
constexpr int kParticlesPerSystem = 32;
constexpr glm::vec4 kNavFill{0.2f, 0.6f, 1.0f, 0.22f};
constexpr glm::vec4 kNavEdge{0.4f, 0.75f, 1.0f, 0.6f};

// A small, stable pseudo-random value in [0, 1) for particle `i` of a system.
float Hash(int i, float salt) {
    const float x = std::sin(static_cast<float>(i) * 12.9898f + salt * 78.233f) * 43758.547f;
    return x - std::floor(x);
}

// A scene without looks of its own (the agent sandbox) is drawn from its solid colliders.
bool HasRenderers(engine::Scene& scene) {
    return scene.FindObjectOfType<engine::Renderer>() != nullptr;
}

void SetFog(const engine::RenderSettings* settings, const GlProgram& program, const ViewPoint& view) {
    program.Set("uEye", view.eye);
    program.Set("uFog", settings && settings->fog ? 1 : 0);
    program.Set("uFogColor", settings ? glm::vec3(settings->fogColor) : glm::vec3(0.5f));
    program.Set("uFogDensity", settings ? settings->fogDensity : 0.0f);
}

}  // namespace

struct SceneView::Mesh {
    GlBuffers buffers;
    GLsizei indexCount = 0;
};

SceneView::SceneView() = default;
SceneView::~SceneView() = default;

bool SceneView::Init(std::string& error) {
    if (!lit_.Build(kLitVertex, kLitFragment, error) ||
        !billboard_.Build(kBillboardVertex, kBillboardFragment, error) ||
        !lines_.Build(kLineVertex, kLineFragment, error)) {
        return false;
    }
    for (int type = 0; type < kPrimitiveCount; ++type) {
        const MeshData data = BuildPrimitiveMesh(static_cast<engine::PrimitiveType>(type));
        auto mesh = std::make_unique<Mesh>();
        glBindVertexArray(mesh->buffers.vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, mesh->buffers.vertices);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        FloatAttribute(0, 3, sizeof(MeshVertex), offsetof(MeshVertex, position));
        FloatAttribute(1, 3, sizeof(MeshVertex), offsetof(MeshVertex, normal));
        FloatAttribute(2, 2, sizeof(MeshVertex), offsetof(MeshVertex, uv));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh->buffers.indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, mesh->buffers.instances);
        MatrixAttribute(3, sizeof(Instance), offsetof(Instance, model));
        FloatAttribute(7, 4, sizeof(Instance), offsetof(Instance, color), true);
        mesh->indexCount = static_cast<GLsizei>(data.indices.size());
        meshes_.push_back(std::move(mesh));
    }

    particleBuffers_ = std::make_unique<GlBuffers>();
    glBindVertexArray(particleBuffers_->vertexArray);
    const glm::vec2 corners[] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffers_->vertices);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    FloatAttribute(0, 2, sizeof(glm::vec2), 0);
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffers_->instances);
    FloatAttribute(1, 3, sizeof(Particle), offsetof(Particle, centre), true);
    FloatAttribute(2, 1, sizeof(Particle), offsetof(Particle, size), true);
    FloatAttribute(3, 4, sizeof(Particle), offsetof(Particle, color), true);

    lineBuffers_ = std::make_unique<GlBuffers>();
    glBindVertexArray(lineBuffers_->vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, lineBuffers_->vertices);
    FloatAttribute(0, 3, sizeof(LineVertex), offsetof(LineVertex, position));
    FloatAttribute(1, 4, sizeof(LineVertex), offsetof(LineVertex, color));
    glBindVertexArray(0);
    return true;
}

void SceneView::Draw(engine::Scene& scene, const ViewPoint& view, const NodePoses& poses, float alpha,
                     Textures& textures) {
    items_.clear();
    HasRenderers(scene) ? CollectRenderers(scene, poses, alpha, textures)
                        : CollectColliders(scene, poses, alpha);
    std::sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) {
        return std::tie(a.transparent, a.mesh, a.texture) < std::tie(b.transparent, b.mesh, b.texture);
    });
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);  // the world is left-handed; both sides are drawn rather than guessing winding
    lit_.Use();
    lit_.Set("uViewProjection", view.projection * view.view);
    lit_.Set("uTexture", 0);
    // Looked up, not RenderSettings::Of: drawing must never add an object to the scene.
    const auto* settings = scene.FindObjectOfType<engine::RenderSettings>();
    SetFog(settings, lit_, view);
    SetLights(scene, settings, view, false, poses, alpha);
    DrawBatches();
    DrawParticles(scene, settings, view);
    glBindVertexArray(0);
}

void SceneView::CollectRenderers(engine::Scene& scene, const NodePoses& poses, float alpha,
                                 Textures& textures) {
    for (const auto& object : scene.objects()) {
        if (!object->activeInHierarchy()) {
            continue;
        }
        for (const auto& component : object->components()) {
            const auto* renderer = dynamic_cast<const engine::Renderer*>(component.get());
            if (!renderer || !renderer->enabled() ||
                dynamic_cast<const engine::ParticleSystemRenderer*>(renderer)) {
                continue;
            }
            glm::mat4 model = poses.Interpolated(object->node(), alpha);
            int mesh = static_cast<int>(engine::PrimitiveType::Capsule);
            if (const auto* meshRenderer = dynamic_cast<const engine::MeshRenderer*>(renderer)) {
                mesh = static_cast<int>(meshRenderer->mesh);
            } else {
                // A skinned body has no mesh of ours: a capsule fills its box.
                const engine::Bounds box = renderer->MeshBounds();
                model = glm::scale(glm::translate(model, box.center), box.size() / glm::vec3{1, 2, 1});
            }
            const engine::Material& material = renderer->material;
            items_.push_back({material.color.w < 1,
                              mesh,
                              textures.Get(material.texture.name).id,
                              {model, material.color}});
        }
    }
}

void SceneView::CollectColliders(engine::Scene& scene, const NodePoses& poses, float alpha) {
    for (const auto& object : scene.objects()) {
        const auto* collider = object->GetComponent<engine::Collider>();
        if (!collider || collider->isTrigger || !collider->enabled() || !object->activeInHierarchy()) {
            continue;
        }
        const glm::mat4 world = glm::translate(poses.Interpolated(object->node(), alpha), collider->center);
        const bool box = collider->shape() == engine::Collider::Shape::Box;
        const glm::vec3 size =
            box ? collider->size
            : collider->shape() == engine::Collider::Shape::Sphere
                ? glm::vec3(collider->radius * 2)
                : glm::vec3{collider->radius * 2, collider->height / 2, collider->radius * 2};
        const glm::vec4 color = box ? glm::vec4{0.55f, 0.55f, 0.6f, 1} : glm::vec4{0.8f, 0.3f, 0.25f, 1};
        items_.push_back({false,
                          static_cast<int>(box ? engine::PrimitiveType::Cube
                                           : collider->shape() == engine::Collider::Shape::Sphere
                                               ? engine::PrimitiveType::Sphere
                                               : engine::PrimitiveType::Capsule),
                          0,
                          {glm::scale(world, size), color}});
    }
}

void SceneView::CollectLights(engine::Scene& scene, const ViewPoint& view, const NodePoses& poses,
                              float alpha) {
    lights_.clear();
    for (const auto& object : scene.objects()) {
        const auto* light = object->GetComponent<engine::Light>();
        if (!light || !light->enabled() || !object->activeInHierarchy() || !(light->intensity > 0)) {
            continue;
        }
        const glm::mat4 world = poses.Interpolated(object->node(), alpha);
        const glm::vec3 position(world[3]);
        const float range = std::max(light->range, 0.01f);
        const float halfAngle = glm::radians(std::clamp(light->spotAngle, 1.0f, 179.0f) * 0.5f);
        const bool directional = light->type == engine::LightType::Directional;
        lights_.push_back({directional ? -1.0f : std::max(0.0f, glm::distance(position, view.eye) - range),
                           glm::vec4(position, static_cast<float>(light->type)),
                           glm::vec4(glm::normalize(glm::vec3(world[2])), std::cos(halfAngle)),
                           glm::vec4(glm::vec3(light->color) * light->intensity, range)});
    }
}

void SceneView::SetLights(engine::Scene& scene, const engine::RenderSettings* settings, const ViewPoint& view,
                          bool flashlight, const NodePoses& poses, float alpha) {
    const bool fog = settings && settings->fog;
    // A foggy house is a dark house: the ambient light follows the fog's colour.
    lit_.Set("uAmbient", fog ? glm::vec3(settings->fogColor) * 0.6f + 0.04f : glm::vec3(0.32f));
    lit_.Set("uSpotOn", flashlight ? 1 : 0);
    lit_.Set("uSpotDirection", view.forward);
    lit_.Set("uSpotColor", glm::vec3(1.6f, 1.5f, 1.3f));
    CollectLights(scene, view, poses, alpha);
    if (lights_.empty()) {
        // A scene without lights of its own (the sandbox, a test scene) is lit by a moon.
        const glm::vec3 moon = fog ? glm::vec3(0.12f, 0.13f, 0.18f) : glm::vec3(0.75f, 0.73f, 0.7f);
        lights_.push_back({-1, glm::vec4(0, 0, 0, static_cast<float>(engine::LightType::Directional)),
                           glm::vec4(glm::normalize(glm::vec3{0.3f, -1, 0.5f}), 0), glm::vec4(moon, 1)});
    }
    // A forward renderer lights each surface with a handful: the lights whose reach the eye is nearest.
    const size_t count = std::min(lights_.size(), kMaxLights);
    std::partial_sort(lights_.begin(), lights_.begin() + static_cast<std::ptrdiff_t>(count), lights_.end(),
                      [](const LightSlot& a, const LightSlot& b) { return a.score < b.score; });
    for (size_t i = 0; i < count; ++i) {
        lightPositions_[i] = lights_[i].position;
        lightDirections_[i] = lights_[i].direction;
        lightColors_[i] = lights_[i].color;
    }
    lit_.Set("uLightCount", static_cast<int>(count));
    lit_.Set("uLightPosition", lightPositions_.data(), static_cast<int>(count));
    lit_.Set("uLightDirection", lightDirections_.data(), static_cast<int>(count));
    lit_.Set("uLightColor", lightColors_.data(), static_cast<int>(count));
}

void SceneView::DrawBatches() {
    for (size_t first = 0; first < items_.size();) {
        const DrawItem& head = items_[first];
        size_t end = first;
        batch_.clear();
        for (; end < items_.size() && items_[end].mesh == head.mesh && items_[end].texture == head.texture &&
               items_[end].transparent == head.transparent;
             ++end) {
            batch_.push_back(items_[end].instance);
        }
        if (head.transparent) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
        }
        const Mesh& mesh = *meshes_[static_cast<size_t>(head.mesh)];
        lit_.Set("uTextured", head.texture ? 1 : 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, head.texture);
        glBindVertexArray(mesh.buffers.vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, mesh.buffers.instances);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch_.size() * sizeof(Instance)),
                     batch_.data(), GL_STREAM_DRAW);
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(batch_.size()));
        first = end;
    }
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

void SceneView::DrawParticles(engine::Scene& scene, const engine::RenderSettings* settings,
                              const ViewPoint& view) {
    particles_.clear();
    for (const auto& object : scene.objects()) {
        const auto* system = object->GetComponent<engine::ParticleSystem>();
        const engine::ParticleSystemRenderer* renderer = system ? system->renderer() : nullptr;
        if (!system || !system->isPlaying() || !renderer || !renderer->enabled() ||
            !object->activeInHierarchy()) {
            continue;
        }
        // The stand-in keeps no particles, only the emitter's clock: sparks rise through the emitter's box
        // on a one-second cycle, each at its own phase.
        const glm::mat4 emitter = object->node().localToWorldMatrix();
        for (int i = 0; i < kParticlesPerSystem; ++i) {
            const float age = std::fmod(system->cycleTime() + Hash(i, 1), 1.0f);
            const glm::vec3 local{Hash(i, 2) - 0.5f, age - 0.5f, Hash(i, 3) - 0.5f};
            glm::vec4 color = renderer->material.color;
            color.w *= 1 - age;
            particles_.push_back({glm::vec3(emitter * glm::vec4(local, 1)), 0.25f * (1.2f - age), color});
        }
    }
    if (particles_.empty()) {
        return;
    }
    billboard_.Use();
    billboard_.Set("uViewProjection", view.projection * view.view);
    billboard_.Set("uRight", view.right);
    billboard_.Set("uUp", view.up);
    SetFog(settings, billboard_, view);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glDepthMask(GL_FALSE);
    glBindVertexArray(particleBuffers_->vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffers_->instances);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particles_.size() * sizeof(Particle)),
                 particles_.data(), GL_STREAM_DRAW);
    glDrawArraysInstanced(GL_TRIANGLE_FAN, 0, 4, static_cast<GLsizei>(particles_.size()));
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void SceneView::AddLine(glm::vec3 from, glm::vec3 to, glm::vec4 color) {
    lineVertices_.push_back({from, color});
    lineVertices_.push_back({to, color});
}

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
            const glm::vec3 half = item.b * 0.5f;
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
    for (const glm::vec3 corner : triangles) {
        lineVertices_.push_back({corner + kLift, kNavFill});
    }
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        for (size_t k = 0; k < 3; ++k) {
            AddLine(triangles[i + k] + kLift, triangles[i + (k + 1) % 3] + kLift, kNavEdge);
        }
    }
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    DrawLineVertices(GL_TRIANGLES, 0, triangles.size(), view);
    DrawLineVertices(GL_LINES, triangles.size(), lineVertices_.size() - triangles.size(), view);
    glDepthMask(GL_TRUE);
}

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
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(LineVertex)),
                 lineVertices_.data() + first, GL_STREAM_DRAW);
    glDrawArrays(mode, 0, static_cast<GLsizei>(count));
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

}  // namespace app
