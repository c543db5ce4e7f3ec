#include "engine/media/renderer.h"

#include <cmath>

#include "engine/media/camera.h"
#include "engine/node.h"
#include "engine/registration.h"
#include "engine/scene_object.h"

namespace engine {

void Bounds::Encapsulate(glm::vec3 point) {
    const glm::vec3 low = glm::min(min(), point);
    const glm::vec3 high = glm::max(max(), point);
    center = (low + high) * 0.5f;
    extents = (high - low) * 0.5f;
}

void Bounds::Encapsulate(const Bounds& other) {
    Encapsulate(other.min());
    Encapsulate(other.max());
}

bool Bounds::Contains(glm::vec3 point) const {
    return glm::all(glm::lessThanEqual(min(), point)) && glm::all(glm::lessThanEqual(point, max()));
}

Bounds PrimitiveBounds(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Capsule:
        case PrimitiveType::Cylinder:
            return {{0, 0, 0}, {0.5f, 1, 0.5f}};
        case PrimitiveType::Plane:
            return {{0, 0, 0}, {5, 0, 5}};
        case PrimitiveType::Quad:
            return {{0, 0, 0}, {0.5f, 0.5f, 0}};
        default:
            return {{0, 0, 0}, {0.5f, 0.5f, 0.5f}};
    }
}

Bounds Renderer::bounds() const {
    const Bounds local = MeshBounds();
    const glm::mat4 toWorld = node().localToWorldMatrix();
    Bounds world;
    world.center = glm::vec3(toWorld * glm::vec4(local.center, 1));
    // Each world half-size is what the three turned and scaled local half-sizes reach along that axis.
    for (int axis = 0; axis < 3; ++axis) {
        world.extents[axis] = std::abs(toWorld[0][axis]) * local.extents.x +
                              std::abs(toWorld[1][axis]) * local.extents.y +
                              std::abs(toWorld[2][axis]) * local.extents.z;
    }
    return world;
}

bool Renderer::isVisible() const {
    if (!isActiveAndEnabled()) {
        return false;
    }
    const Bounds box = bounds();
    for (const Ref<Camera>& ref : Camera::enabledCameras()) {
        const Camera* camera = ref.get();
        if (camera && &camera->scene() == &scene() && camera->CanSee(box)) {
            return true;
        }
    }
    return false;
}

bool Renderer::AnyVisible(const SceneObject& root) {
    for (const auto& component : root.components()) {
        if (const auto* renderer = dynamic_cast<const Renderer*>(component.get());
            renderer && renderer->isVisible()) {
            return true;
        }
    }
    for (const Node* child : root.node().children()) {
        if (AnyVisible(child->object())) {
            return true;
        }
    }
    return false;
}

void RegisterRendererTypes() {
    RegisterEnum<PrimitiveType>({{PrimitiveType::Cube, "Cube"},
                                 {PrimitiveType::Sphere, "Sphere"},
                                 {PrimitiveType::Capsule, "Capsule"},
                                 {PrimitiveType::Cylinder, "Cylinder"},
                                 {PrimitiveType::Plane, "Plane"},
                                 {PrimitiveType::Quad, "Quad"}});
    Register<Bounds>("Bounds").Field("center", &Bounds::center).Field("extents", &Bounds::extents);
    Register<Material>("Material")
        .Field("name", &Material::name)
        .Field("color", &Material::color)
        .Field("texture", &Material::texture);
    Register<Renderer>("Renderer").Field("material", &Renderer::material);
    Register<MeshRenderer>("MeshRenderer").Base<Renderer>().Field("mesh", &MeshRenderer::mesh);
    Register<SkinnedMeshRenderer>("SkinnedMeshRenderer")
        .Base<Renderer>()
        .Field("localBounds", &SkinnedMeshRenderer::localBounds);
}

}  // namespace engine
