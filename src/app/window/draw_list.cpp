/*
 * Turns a scene and a viewpoint into flat arrays of batches, instances, joint matrices, lights and
 * particles for one frame. Build runs the stages in a fixed order: settings, lights, renderers and
 * colliders, batching, then particles. The light stage also sets the shadow frustum, so that Place
 * can test a box against both the view and the shadow light and leave its verdict in members that
 * AddItem reads. AddItem gives items a 64-bit sort key, and Batch sorts by it and merges
 * neighbours, with the view's batches first in the array and the shadow's behind them.
 */
#include "app/window/draw_list.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "app/window/node_poses.h"
#include "app/window/primitive_mesh.h"
#include "engine/media/camera.h"
#include "engine/media/light.h"
#include "engine/media/particle_system.h"
#include "engine/media/render_settings.h"
#include "engine/media/renderer.h"
#include "engine/physics/collider.h"
#include "engine/scene.h"

namespace app {

namespace {

// Items sort by pass first: what the view sees (opaque, then see-through far to near), then what the
// shadow-casting light sees.
enum Pass : uint64_t { kOpaquePass = 0, kTransparentPass = 1, kShadowPass = 2 };
// The pass fills the top two bits of the key, so it outranks whatever is packed below. The surface
// bits of AddItem end at bit 59 and the depth at bit 29, clear of it.
constexpr int kPassShift = 62;
constexpr uint64_t kDepthBits = (uint64_t{1} << 30) - 1;
// A skinned body's box is its rest pose's; moving, its limbs may reach this much further.
constexpr float kPosedReach = 1.5f;
constexpr float kShadowNear = 0.05f;
constexpr float kShadowMarginDegrees = 6;  // the shadow map reaches past the cone's soft edge
constexpr glm::vec4 kColliderBox{0.55f, 0.55f, 0.6f, 1};
constexpr glm::vec4 kColliderBody{0.8f, 0.3f, 0.25f, 1};
constexpr int kParticlesPerSystem = 32;
constexpr glm::vec3 kNight{0.005f, 0.005f, 0.008f};  // linear: the dark blue of the sky over the rooms

// Normalises the three axes and keeps the translation, so that a scaled parent doesn't stretch the
// view or the eye's axes.
glm::mat4 WithoutScale(const glm::mat4& matrix) {
    glm::mat4 result = matrix;
    for (int column = 0; column < 3; ++column) {
        result[column] = glm::vec4(glm::normalize(glm::vec3(matrix[column])), 0);
    }
    return result;
}

// The inverse brings world points into the eye's space, where forward is +Z; the flip, applied
// after it, turns that into OpenGL's -Z. A point 5 units ahead has z = 5 after the inverse and -5
// after the flip.
ViewPoint LookingFrom(glm::mat4 eyeWorld, glm::mat4 projection) {
    ViewPoint view;
    eyeWorld = WithoutScale(eyeWorld);
    view.view = glm::scale(glm::mat4(1), {1, 1, -1}) * glm::inverse(eyeWorld);
    view.projection = projection;
    view.eye = glm::vec3(eyeWorld[3]);
    view.right = glm::vec3(eyeWorld[0]);
    view.up = glm::vec3(eyeWorld[1]);
    view.forward = glm::vec3(eyeWorld[2]);
    return view;
}

float LinearChannel(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

// Alpha is coverage, not a colour, so it passes through unconverted.
glm::vec4 LinearTint(glm::vec4 srgb) {
    return glm::vec4(LinearFromSrgb(glm::vec3(srgb)), srgb.w);
}

bool IsSkinned(const engine::Model& model, int node) {
    return model.nodes[static_cast<size_t>(node)].skin >= 0;
}

// A small, stable pseudo-random value in [0, 1) for particle `i` of a system.
float Hash(int i, float salt) {
    // Subtracting the floor gives a fraction from 0 up even when the sine is negative. The same
    // `i` and `salt` give the same value, so a spark keeps its place and phase from frame to
    // frame.
    const float x = std::sin(static_cast<float>(i) * 12.9898f + salt * 78.233f) * 43758.547f;
    return x - std::floor(x);
}

}  // namespace

glm::vec3 LinearFromSrgb(glm::vec3 srgb) {
    return {LinearChannel(srgb.x), LinearChannel(srgb.y), LinearChannel(srgb.z)};
}

// The result has the screen's gamma in it already and must not be encoded again. Linear values up
// to 0.004 become 0, and a linear 1 becomes about 0.84.
glm::vec3 Displayed(glm::vec3 linear) {
    const glm::vec3 x = glm::max(linear - 0.004f, glm::vec3(0));
    return (x * (6.2f * x + 0.5f)) / (x * (6.2f * x + 1.7f) + 0.06f);
}

// The field of view is in degrees and vertical. The near plane is held at 0.01 or more and the far
// plane at twice the near or more, so the projection never divides by zero: a camera with both at
// 0 gets 0.01 and 0.02.
ViewPoint ViewThrough(const engine::Camera& camera, const glm::mat4& cameraWorld, float aspect) {
    const float nearPlane = std::max(camera.nearClipPlane, 0.01f);
    return LookingFrom(cameraWorld, glm::perspective(glm::radians(camera.fieldOfView), aspect, nearPlane,
                                                     std::max(camera.farClipPlane, nearPlane * 2)));
}

// Disabled colliders and triggers count too. A scene without colliders yields a default Bounds.
engine::Bounds CollidersBox(const engine::Scene& scene) {
    engine::Bounds box;
    bool any = false;
    for (const auto& object : scene.objects()) {
        if (const auto* collider = object->GetComponent<engine::Collider>()) {
            const engine::Bounds part{(collider->boundsMin() + collider->boundsMax()) * 0.5f,
                                      (collider->boundsMax() - collider->boundsMin()) * 0.5f};
            // The first collider replaces the default box instead of growing it, so that the
            // default doesn't count as part of the scene.
            any ? box.Encapsulate(part) : void(box = part);
            any = true;
        }
    }
    return box;
}

// The eye stands 0.9 of `reach` above and 1.1 behind the centre: with a reach of 10 that is 9 up
// and 11 back, about 14 away, well inside the far plane at 60. The minimum of 5 keeps the eye
// clear of a tiny or empty scene.
ViewPoint Overview(engine::Scene& scene, float aspect) {
    const engine::Bounds box = CollidersBox(scene);
    const float reach = std::max(glm::length(box.extents), 5.0f);
    const glm::vec3 eye = box.center + glm::vec3{0, reach * 0.9f, -reach * 1.1f};
    glm::mat4 eyeWorld(1);
    const glm::vec3 forward = glm::normalize(box.center - eye);
    // The eye always sits behind the centre as well as above it, so `forward` is never vertical
    // and this cross product never vanishes.
    const glm::vec3 right = glm::normalize(glm::cross(glm::vec3{0, 1, 0}, forward));
    eyeWorld[0] = glm::vec4(right, 0);
    eyeWorld[1] = glm::vec4(glm::cross(forward, right), 0);
    eyeWorld[2] = glm::vec4(forward, 0);
    eyeWorld[3] = glm::vec4(eye, 1);
    ViewPoint view = LookingFrom(eyeWorld, glm::perspective(glm::radians(50.0f), aspect, 0.1f, reach * 6));
    view.showsColliders = true;
    return view;
}

// A point is inside when -w <= x, y, z <= w in clip space, so each plane is the matrix's last row
// plus or minus another row. The transpose is needed because glm indexes columns.
Frustum::Frustum(const glm::mat4& viewProjection) {
    const glm::mat4 rows = glm::transpose(viewProjection);
    for (int axis = 0; axis < 3; ++axis) {
        planes_[axis * 2] = rows[3] + rows[axis];
        planes_[axis * 2 + 1] = rows[3] - rows[axis];
    }
    for (glm::vec4& plane : planes_) {
        // A unit normal makes the plane equation a distance in world units, which the sphere test
        // compares with a radius. The lower bound avoids dividing by zero for a degenerate matrix.
        plane /= std::max(glm::length(glm::vec3(plane)), 1e-12f);
    }
}

bool Frustum::Sees(const engine::Bounds& box) const {
    for (const glm::vec4& plane : planes_) {
        const glm::vec3 normal(plane);
        // The right side is how far the box reaches along the normal. With the plane x >= -1, a
        // box at x = -3 with extent 1 gives -3 + 1 = -2, below -1, so it is out; at x = -2 it just
        // touches and stays. A box near a corner of the volume may pass although it is outside.
        if (glm::dot(normal, box.center) + plane.w < -glm::dot(glm::abs(normal), box.extents)) {
            return false;
        }
    }
    return true;
}

bool Frustum::Sees(glm::vec3 centre, float radius) const {
    for (const glm::vec4& plane : planes_) {
        if (glm::dot(glm::vec3(plane), centre) + plane.w < -radius) {
            return false;
        }
    }
    return true;
}

DrawList::DrawList() : primitives_(BuildPrimitiveModel()) {}

// The order matters: lights are culled with the view's frustum and the moon depends on the fog
// setting, while renderers need the finished light list and shadow frustum. Clearing the vectors
// keeps their capacity. The model and texture ids are deliberately left alone, so keys stay the
// same from frame to frame.
void DrawList::Build(engine::Scene& scene, const ViewPoint& view, const NodePoses& poses, float alpha) {
    items_.clear();
    order_.clear();
    batches_.clear();
    instances_.clear();
    joints_.clear();
    particles_.clear();
    culled_ = 0;
    frustum_ = Frustum(view.projection * view.view);
    eye_ = view.eye;
    ReadSettings(scene);
    CollectLights(scene, view, poses, alpha);
    renderers_.clear();
    scene.FindObjectsOfType(renderers_);
    CollectRenderers(poses, alpha);
    if (view.showsColliders) {
        CollectColliders(scene, poses, alpha);
    }
    Batch();
    CollectParticles(scene);
}

void DrawList::ReadSettings(engine::Scene& scene) {
    // Looked up, not RenderSettings::Of: drawing must never add an object to the scene.
    const auto* found = scene.FindObjectOfType<engine::RenderSettings>();
    const engine::RenderSettings& settings = found ? *found : defaults_;
    look_.fog = settings.fog;
    look_.fogColor = LinearFromSrgb(glm::vec3(settings.fogColor));
    look_.fogDensity = settings.fogDensity;
    // With fog on, its colour replaces both the ambient light and the night background; the
    // scene's ambientLight counts only without fog.
    look_.ambient = settings.fog ? look_.fogColor : LinearFromSrgb(glm::vec3(settings.ambientLight));
    look_.background = Displayed(settings.fog ? look_.fogColor : kNight);
    look_.vignette = std::clamp(settings.vignette, 0.0f, 1.0f);
    look_.filmGrain = std::clamp(settings.filmGrain, 0.0f, 1.0f);
}

// Picks one shadow-casting spot for `shadow_` and ranks the rest by how near their reach comes to
// the eye. The chosen spot isn't in `lights_`.
void DrawList::CollectLights(engine::Scene& scene, const ViewPoint& view, const NodePoses& poses,
                             float alpha) {
    candidates_.clear();
    lights_.clear();
    shadow_ = {};
    float shadowReach = 0;
    bool any = false;
    for (const auto& object : scene.objects()) {
        const auto* light = object->GetComponent<engine::Light>();
        if (!light || !light->enabled() || !object->activeInHierarchy() || !(light->intensity > 0)) {
            continue;
        }
        // Set before the view test, so that a scene whose lights are all out of sight stays dark
        // instead of getting the moon.
        any = true;
        const glm::mat4 world = poses.Interpolated(object->node(), alpha);
        const glm::vec3 position(world * glm::vec4(light->offset, 1));
        const float range = std::max(light->range, 0.01f);
        const bool directional = light->type == engine::LightType::Directional;
        if (!directional && !frustum_.Sees(position, range)) {
            continue;
        }
        // `spotAngle` is the whole cone, so it is halved: 60 degrees give a half angle of 30 and a
        // stored cosine of about 0.866.
        const float halfAngle = glm::radians(std::clamp(light->spotAngle, 1.0f, 179.0f) * 0.5f);
        const DrawLight drawn{glm::vec4(position, static_cast<float>(light->type)),
                              glm::vec4(glm::normalize(glm::vec3(world[2])), std::cos(halfAngle)),
                              glm::vec4(LinearFromSrgb(glm::vec3(light->color)) * light->intensity, range)};
        // The spot that casts shadows nearest the eye (a flashlight's, at the eye) is the view's own.
        const float reach = directional ? -1.0f : std::max(0.0f, glm::distance(position, view.eye) - range);
        // `reach` is the gap between the eye and the edge of the light's range: 8 units away with
        // a range of 5 gives 3, and inside the range it is 0. A spot that is beaten, earlier or
        // later, becomes an ordinary candidate and still lights the view without a shadow. On a
        // tie the first found stays.
        if (light->type == engine::LightType::Spot && light->shadows != engine::LightShadows::None &&
            (!shadow_.on || reach < shadowReach)) {
            if (shadow_.on) {
                candidates_.push_back({shadowReach, shadow_.light});
            }
            shadowReach = reach;
            // Keeps the node's rotation but moves the origin to the light's offset position.
            glm::mat4 from = world;
            from[3] = glm::vec4(position, 1);
            PlaceShadow(drawn, from, halfAngle);
            continue;
        }
        // The nearest lights matter most; directional ones always count.
        candidates_.push_back({reach, drawn});
    }
    if (!any) {
        // A scene without lights of its own (the sandbox, a test scene) is lit by a moon.
        const glm::vec3 moon = look_.fog ? glm::vec3(0.012f, 0.014f, 0.025f) : glm::vec3(0.55f, 0.52f, 0.48f);
        candidates_.push_back(
            {-1,
             {glm::vec4(0, 0, 0, static_cast<float>(engine::LightType::Directional)),
              glm::vec4(glm::normalize(glm::vec3{0.3f, -1, 0.5f}), 0), glm::vec4(moon, 1)}});
    }
    // Only the first `count` places are sorted, and candidates beyond the limit are dropped: of
    // 40, the 32 with the lowest scores stay. Directional lights score -1 and so come first.
    // DrawInstance::lights holds indices into this order.
    const size_t count = std::min(candidates_.size(), kMaxLights);
    std::partial_sort(candidates_.begin(), candidates_.begin() + static_cast<std::ptrdiff_t>(count),
                      candidates_.end(),
                      [](const LightCandidate& a, const LightCandidate& b) { return a.score < b.score; });
    for (size_t i = 0; i < count; ++i) {
        lights_.push_back(candidates_[i].light);
    }
}

// The shadow map looks from the spot along its axis, over its whole cone.
void DrawList::PlaceShadow(const DrawLight& spot, const glm::mat4& from, float halfAngle) {
    // A 60-degree spot gets a 66-degree map. The cap is needed because a 179-degree spot would
    // come to 185, and a perspective must stay below 180.
    const float fieldOfView =
        std::min(2 * halfAngle + glm::radians(kShadowMarginDegrees), glm::radians(170.0f));
    // `spot.color.w` is the light's range, which serves as the far plane: the spot lights nothing
    // beyond it.
    const ViewPoint seen = LookingFrom(from, glm::perspective(fieldOfView, 1.0f, kShadowNear, spot.color.w));
    shadow_.on = true;
    shadow_.light = spot;
    shadow_.viewProjection = seen.projection * seen.view;
    shadowFrustum_ = Frustum(shadow_.viewProjection);
}

// Particle renderers are passed over because CollectParticles handles them from their systems.
void DrawList::CollectRenderers(const NodePoses& poses, float alpha) {
    for (const engine::Renderer* renderer : renderers_) {
        if (!renderer->enabled() || dynamic_cast<const engine::ParticleSystemRenderer*>(renderer)) {
            continue;
        }
        AddRenderer(*renderer, poses.Interpolated(renderer->node(), alpha));
    }
}

void DrawList::CollectColliders(engine::Scene& scene, const NodePoses& poses, float alpha) {
    for (const auto& object : scene.objects()) {
        const auto* collider = object->GetComponent<engine::Collider>();
        // An object with a renderer is left out even if that renderer is disabled. Triggers are
        // left out because they aren't solid.
        if (!collider || collider->isTrigger || !collider->enabled() || !object->activeInHierarchy() ||
            object->GetComponent<engine::Renderer>()) {
            continue;
        }
        // Translating on the right applies the collider's centre in the object's own space, so it
        // turns with the object.
        const glm::mat4 world = glm::translate(poses.Interpolated(object->node(), alpha), collider->center);
        const engine::Collider::Shape shape = collider->shape();
        const bool box = shape == engine::Collider::Shape::Box;
        // The scales suit the unit meshes: cube and sphere measure 1 across, but the capsule is 2
        // high, so a collider 1.8 high is scaled by 0.9.
        const glm::vec3 size =
            box ? collider->size
            : shape == engine::Collider::Shape::Sphere
                ? glm::vec3(collider->radius * 2)
                : glm::vec3{collider->radius * 2, collider->height / 2, collider->radius * 2};
        const engine::PrimitiveType mesh = box ? engine::PrimitiveType::Cube
                                           : shape == engine::Collider::Shape::Sphere
                                               ? engine::PrimitiveType::Sphere
                                               : engine::PrimitiveType::Capsule;
        AddPrimitive(mesh, glm::scale(world, size), LinearTint(box ? kColliderBox : kColliderBody), nullptr);
    }
}

void DrawList::AddRenderer(const engine::Renderer& renderer, const glm::mat4& world) {
    const glm::vec4 tint = LinearTint(renderer.material.color);
    const auto* meshRenderer = dynamic_cast<const engine::MeshRenderer*>(&renderer);
    if (meshRenderer && meshRenderer->model()) {
        AddModel(*meshRenderer, world, tint);
    } else if (meshRenderer) {
        AddPrimitive(meshRenderer->mesh, world, tint, &renderer.material.texture.name);
    } else {
        // A skinned body without a model of ours: a capsule fills its box.
        const engine::Bounds box = renderer.MeshBounds();
        // The box's height is divided by 2 for the same reason as in CollectColliders: the unit
        // capsule is 2 high.
        AddPrimitive(engine::PrimitiveType::Capsule,
                     glm::scale(glm::translate(world, box.center), box.size() / glm::vec3{1, 2, 1}), tint,
                     &renderer.material.texture.name);
    }
}

// Must run before the AddItem calls for the same box, which read `inView_`, `inShadow_` and
// `placedLights_`. A box out of view counts as culled even when the shadow light sees it, because
// it may still cast a shadow into view.
bool DrawList::Place(const engine::Bounds& box) {
    inView_ = frustum_.Sees(box);
    inShadow_ = shadow_.on && shadowFrustum_.Sees(box);
    culled_ += inView_ ? 0 : 1;
    if (inView_) {
        placedLights_ = LocalLights(box);
    }
    return inView_ || inShadow_;
}

// The local lights that reach the box most strongly, strongest first (the fourth index is unused).
glm::vec4 DrawList::LocalLights(const engine::Bounds& box) const {
    glm::vec4 chosen(-1);
    float strength[DrawInstance::kLocalLights] = {};
    for (size_t i = 0; i < lights_.size(); ++i) {
        const DrawLight& light = lights_[i];
        const glm::vec3 position(light.position);
        const bool directional = light.position.w > 1.5f;
        // Measured from the nearest point of the box, so that a large wall is lit by a lamp close
        // to one end; a light inside the box has distance 0.
        const float distance =
            directional ? 0 : glm::distance(glm::clamp(position, box.min(), box.max()), position);
        if (distance >= light.color.w && !directional) {
            continue;
        }
        const float ratio = distance / light.color.w;
        // The light's brightness, weighted towards green, times a fall-off that reaches 0 at the
        // range. A white light of intensity 1 and range 10, at distance 5, scores 1 - 0.25 = 0.75.
        float reaching = glm::dot(glm::vec3(light.color), glm::vec3(0.3f, 0.6f, 0.1f)) * (1 - ratio * ratio);
        float index = static_cast<float>(i);
        // An insertion into a sorted list: the light pushed out of a slot moves on to the next.
        // With 5, 3, 1 held, a 4 takes the second slot, the 3 moves to the third and the 1 drops
        // out. Equal strengths keep the earlier light ahead, and unfilled slots stay -1.
        for (int slot = 0; slot < DrawInstance::kLocalLights; ++slot) {
            if (reaching > strength[slot]) {
                std::swap(reaching, strength[slot]);
                std::swap(index, chosen[slot]);
            }
        }
    }
    return chosen;
}

// The type is used directly as a mesh index, so the meshes must keep the order of
// engine::PrimitiveType. An empty texture name is passed on as null, so that untextured items
// share batches.
void DrawList::AddPrimitive(engine::PrimitiveType type, const glm::mat4& world, glm::vec4 tint,
                            const std::string* texture) {
    const engine::ModelPrimitive& primitive = primitives_->meshes[static_cast<size_t>(type)].primitives[0];
    if (Place(primitive.bounds.Transformed(world))) {
        AddItem(*primitives_, primitive, -1, texture && !texture->empty() ? texture : nullptr,
                {world, tint, glm::vec4(-1)}, 0, 0, tint.w < 1);
    }
}

// The model is tested as a whole with one box, and its primitives then share that verdict and the
// same local lights.
void DrawList::AddModel(const engine::MeshRenderer& renderer, const glm::mat4& world, glm::vec4 tint) {
    const engine::Model& model = *renderer.model();
    const engine::ModelPose& pose = renderer.pose();
    const glm::mat4 objectModel = world * renderer.modelToObject();
    engine::Bounds box = renderer.MeshBounds().Transformed(world);
    const bool skinned = std::any_of(renderer.meshNodes().begin(), renderer.meshNodes().end(),
                                     [&](int node) { return IsSkinned(model, node); });
    if (skinned) {
        box.extents *= kPosedReach;
    }
    if (!Place(box)) {
        return;
    }
    for (const int node : renderer.meshNodes()) {
        const engine::ModelNode& modelNode = model.nodes[static_cast<size_t>(node)];
        uint32_t firstJoint = 0, jointCount = 0;
        glm::mat4 matrix = objectModel * pose.nodeMatrices()[static_cast<size_t>(node)];
        // A skinned node's joints are appended once to the shared array and used by all its
        // primitives. Its own node matrix is dropped, because the joint matrices already place the
        // vertices within the model; keeping it would move them twice.
        if (modelNode.skin >= 0) {
            const std::span<const glm::mat4> joints = pose.JointMatrices(modelNode.skin);
            firstJoint = static_cast<uint32_t>(joints_.size());
            jointCount = static_cast<uint32_t>(joints.size());
            joints_.insert(joints_.end(), joints.begin(), joints.end());
            matrix = objectModel;
        }
        for (const engine::ModelPrimitive& primitive :
             model.meshes[static_cast<size_t>(modelNode.mesh)].primitives) {
            const bool blended = primitive.material >= 0 &&
                                 model.materials[static_cast<size_t>(primitive.material)].alphaMode ==
                                     engine::AlphaMode::Blend;
            AddItem(model, primitive, primitive.material, nullptr, {matrix, tint, glm::vec4(-1)}, firstJoint,
                    jointCount, blended || tint.w < 1);
        }
    }
}

// Adds up to two copies of the item, one for the view and one for the shadow map, as the last
// Place decided.
void DrawList::AddItem(const engine::Model& model, const engine::ModelPrimitive& primitive, int material,
                       const std::string* texture, const DrawInstance& instance, uint32_t firstJoint,
                       uint32_t jointCount, bool transparent) {
    // Opaque batches go by model, material and texture, so that each surface's settings are set once.
    const uint64_t surface = ((uint64_t{IdOf(&model)} & 0x3ff) << 50) |
                             ((static_cast<uint64_t>(material + 1) & 0xfff) << 38) |
                             ((uint64_t{texture ? IdOf(*texture) : uint16_t{0}} & 0x3ff) << 28);
    // Measured to the instance's origin, not to its nearest surface.
    const float distance = glm::distance(glm::vec3(instance.model[3]), eye_);
    Item item{0,           &model,     &primitive, material, texture,
              transparent, firstJoint, jointCount, distance, instance};
    item.instance.lights = placedLights_;
    if (inView_) {
        if (transparent) {
            // Far to near: the nearer a see-through surface, the later it is blended.
            const auto depth =
                static_cast<uint64_t>(std::clamp(distance * 1024.0f, 0.0f, static_cast<float>(kDepthBits)));
            // Subtracting turns the ascending sort into far to near: at distance 5 the depth is
            // 5120 and at 2 it is 2048, so the farther surface has the smaller key and comes
            // first.
            item.key = (kTransparentPass << kPassShift) | (kDepthBits - depth);
        } else {
            item.key = (kOpaquePass << kPassShift) | surface;
        }
        items_.push_back(item);
    }
    if (inShadow_ && !transparent) {
        item.key = (kShadowPass << kPassShift) | surface;
        items_.push_back(item);
    }
}

// Sorts indices, because an Item with its matrix is costly to move. Instances are then written in
// sorted order, so that a batch's instances lie side by side and two numbers describe them.
void DrawList::Batch() {
    for (uint32_t i = 0; i < items_.size(); ++i) {
        order_.push_back(i);
    }
    std::sort(order_.begin(), order_.end(), [&](uint32_t a, uint32_t b) {
        const Item& x = items_[a];
        const Item& y = items_[b];
        if (x.key != y.key) {
            return x.key < y.key;
        }
        if (x.primitive != y.primitive) {
            return std::less<>()(x.primitive, y.primitive);
        }
        // Near to far within a batch, so that what is hidden is mostly rejected before it is shaded.
        if (x.depth != y.depth) {
            return x.depth < y.depth;
        }
        // The index settles the remaining ties, so equal items keep the order in which they were
        // added.
        return a < b;
    });
    viewBatches_ = 0;
    for (const uint32_t index : order_) {
        const Item& item = items_[index];
        const bool shadowPass = (item.key >> kPassShift) == kShadowPass;
        DrawBatch* last = batches_.empty() ? nullptr : &batches_.back();
        // Skinned items never join, as a batch has just one run of joints. Texture names are
        // compared by content too, since renderers hold their own strings. The last condition
        // keeps the first shadow item out of the view's last batch: until a shadow batch opens,
        // the size equals `viewBatches_`.
        const bool joins = last && item.jointCount == 0 && last->jointCount == 0 &&
                           last->primitive == item.primitive && last->material == item.material &&
                           last->model == item.model && last->transparent == item.transparent &&
                           (last->texture == item.texture ||
                            (last->texture && item.texture && *last->texture == *item.texture)) &&
                           (batches_.size() > viewBatches_) == shadowPass;
        if (!joins) {
            batches_.push_back({item.model, item.primitive, item.material, item.texture, item.transparent,
                                static_cast<uint32_t>(instances_.size()), 0, item.firstJoint,
                                item.jointCount});
            // The shadow pass sorts last, so this count stops growing before the first shadow
            // batch and ends as the boundary between the two groups.
            if (!shadowPass) {
                viewBatches_ = batches_.size();
            }
        }
        instances_.push_back(item.instance);
        ++batches_.back().instanceCount;
    }
    shadow_.firstBatch = static_cast<uint32_t>(viewBatches_);
    shadow_.batchCount = static_cast<uint32_t>(batches_.size() - viewBatches_);
}

// Sparks aren't tested against the view, and their emitter is placed by its current matrix, not an
// interpolated one.
void DrawList::CollectParticles(engine::Scene& scene) {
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
        const glm::vec4 tint = LinearTint(renderer->material.color);
        for (int i = 0; i < kParticlesPerSystem; ++i) {
            // With a cycle time of 2.3 and a phase of 0.9 the age is 0.2: the spark is at -0.3 in
            // the box's height, has 80% of the tint's alpha and a size of 0.25. Ageing from 0 to
            // 1, it rises from -0.5 to 0.5, fades out and shrinks from 0.3 to 0.05.
            const float age = std::fmod(system->cycleTime() + Hash(i, 1), 1.0f);
            const glm::vec3 local{Hash(i, 2) - 0.5f, age - 0.5f, Hash(i, 3) - 0.5f};
            glm::vec4 color = tint;
            color.w *= 1 - age;
            particles_.push_back({glm::vec3(emitter * glm::vec4(local, 1)), 0.25f * (1.2f - age), color});
        }
    }
}

int DrawList::drawCalls() const {
    const auto solid = [](std::span<const DrawBatch> batches) {
        return static_cast<int>(
            std::count_if(batches.begin(), batches.end(), [](const DrawBatch& b) { return b.solid(); }));
    };
    // The view's solid batches count twice, once for depth and once for shading. With 4 solid
    // shadow batches, 10 view batches of which 7 are solid, and particles, the sum is 4 + 7 + 10 +
    // 1 = 22.
    return solid(shadowBatches()) + solid(batches()) + static_cast<int>(batches().size()) +
           (particles_.empty() ? 0 : 1);
}

// An id is the model's place in order of first use. The stored pointers are only compared, never
// followed, so an entry may outlive its model.
uint16_t DrawList::IdOf(const engine::Model* model) {
    for (size_t i = 0; i < modelIds_.size(); ++i) {
        if (modelIds_[i] == model) {
            return static_cast<uint16_t>(i);
        }
    }
    modelIds_.push_back(model);
    return static_cast<uint16_t>(modelIds_.size() - 1);
}

uint16_t DrawList::IdOf(const std::string& texture) {
    const auto found = textureIds_.find(texture);
    if (found != textureIds_.end()) {
        return found->second;
    }
    // Ids start at 1 because AddItem uses 0 for an item without a texture.
    const auto id = static_cast<uint16_t>(textureIds_.size() + 1);
    textureIds_.emplace(texture, id);
    return id;
}

}  // namespace app
