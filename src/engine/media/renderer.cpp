/*
 * Works out what a renderer draws, where its box lies in the world and whether a camera sees it.
 * MeshRenderer keeps a node index, a list of mesh nodes and a pose that all derive from its model
 * and node name; Bind rebuilds them together, on Wake and after a successful SetModel.
 * PosedRenderers gathers the renderers whose models have clips and hands them the playback.
 */
#include "engine/media/renderer.h"

#include <cmath>

#include "engine/media/camera.h"
#include "engine/node.h"
#include "engine/registration.h"
#include "engine/scene_object.h"

namespace engine {

// Each pair is a centre and half sizes, so the capsule's height of 2 is an extent of 1. Plane and
// quad are flat, with a zero extent on one axis.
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
    return MeshBounds().Transformed(node().localToWorldMatrix());
}

bool Renderer::isVisible() const {
    if (!isActiveAndEnabled()) {
        return false;
    }
    const Bounds box = bounds();
    for (const Ref<Camera>& ref : Camera::enabledCameras()) {
        const Camera* camera = ref.get();
        // The list of enabled cameras is shared between scenes, so a camera of another scene must
        // not count; a reference whose camera is gone is skipped.
        if (camera && &camera->scene() == &scene() && camera->CanSee(box)) {
            return true;
        }
    }
    return false;
}

bool MeshRenderer::SetModel(ModelPtr model, std::string node) {
    // Looked up before any member changes, so that a missing node leaves the old model, name and
    // binding intact.
    const int index = model && !node.empty() ? model->FindNode(node) : -1;
    if (model && !node.empty() && index < 0) {
        log().Error("MeshRenderer on '" + object().name() + "': " + model->name + " has no node \"" + node +
                    "\"");
        return false;
    }
    model_ = std::move(model);
    node_ = std::move(node);
    Bind();
    return true;
}

// Scene loading fills model_ and node_ directly, without going through SetModel, so this check
// covers the node name there.
std::string MeshRenderer::ModelFault() const {
    if (!node_.empty() && !model_) {
        return "a node (\"" + node_ + "\") needs a model to be in";
    }
    if (model_ && !node_.empty() && model_->FindNode(node_) < 0) {
        return model_->name + " has no node \"" + node_ + "\"";
    }
    return {};
}

void MeshRenderer::Wake() {
    Bind();
}

void MeshRenderer::Bind() {
    nodeIndex_ = model_ && !node_.empty() ? model_->FindNode(node_) : -1;
    meshNodes_.clear();
    pose_.Bind(model_);
    if (!model_) {
        return;
    }
    // Depth-first walk with an explicit stack. Children are pushed in reverse so the first is
    // popped first: for a root with children A and B, the order is root, A, everything below A,
    // then B.
    std::vector<int> open = nodeIndex_ >= 0 ? std::vector<int>{nodeIndex_} : model_->roots;
    while (!open.empty()) {
        const int index = open.back();
        open.pop_back();
        const ModelNode& modelNode = model_->nodes[index];
        if (modelNode.mesh >= 0) {
            meshNodes_.push_back(index);
        }
        open.insert(open.end(), modelNode.children.rbegin(), modelNode.children.rend());
    }
}

// Undoes the drawn node's own placement in the pose. With the node at x = 3 in the model and its
// child at x = 5, the child is drawn 2 from this object. The inverse follows the current pose, so
// a clip that moves the named node itself does not shift it.
glm::mat4 MeshRenderer::modelToObject() const {
    return nodeIndex_ >= 0 ? glm::inverse(pose_.nodeMatrices()[nodeIndex_]) : glm::mat4(1);
}

Bounds MeshRenderer::MeshBounds() const {
    if (!model_) {
        return PrimitiveBounds(mesh);
    }
    return nodeIndex_ >= 0 ? model_->nodes[nodeIndex_].bounds : model_->bounds;
}

// The list is a snapshot: renderers added later, or given a model with clips later, are not posed
// until the next call. A renderer that lacks a named clip is reported but kept, so its other clips
// can still play.
void PosedRenderers::Find(const Component& owner, const char* kind,
                          std::span<const std::string_view> clipNames) {
    renderers_.clear();
    std::vector<MeshRenderer*> found;
    owner.object().GetComponentsInChildren(found);
    for (MeshRenderer* renderer : found) {
        const ModelPtr& model = renderer->model();
        if (!model || model->clips.empty()) {
            continue;
        }
        renderers_.emplace_back(renderer);
        for (const std::string_view clip : clipNames) {
            if (model->FindClip(clip) < 0) {
                owner.log().Error(std::string(kind) + " on '" + owner.object().name() + "': " + model->name +
                                  " has no clip \"" + std::string(clip) + "\"");
            }
        }
    }
}

void PosedRenderers::Pose(std::span<const ClipPlayback> clips) {
    for (const Ref<MeshRenderer>& ref : renderers_) {
        // The reference is empty once its renderer is gone, so the list need not be rebuilt when
        // one is destroyed.
        if (MeshRenderer* renderer = ref.get()) {
            renderer->Pose(clips);
        }
    }
}

// Checks the object's own renderers of every kind, then its children recursively, stopping at the
// first visible one.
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
    RegisterEnum<PrimitiveType>({"Cube", "Sphere", "Capsule", "Cylinder", "Plane", "Quad"});
    Register<Bounds>("Bounds").Field("center", &Bounds::center).Field("extents", &Bounds::extents);
    Register<Material>("Material")
        .Field("name", &Material::name)
        .Field("color", &Material::color)
        .Field("texture", &Material::texture);
    Register<Renderer>("Renderer").Field("material", &Renderer::material);
    Register<MeshRenderer>("MeshRenderer")
        .Base<Renderer>()
        .Field("mesh", &MeshRenderer::mesh)
        .Field("model", &MeshRenderer::model_)
        .Field("node", &MeshRenderer::node_)
        .Check(&MeshRenderer::ModelFault);
    Register<SkinnedMeshRenderer>("SkinnedMeshRenderer")
        .Base<Renderer>()
        .Field("localBounds", &SkinnedMeshRenderer::localBounds);
}

}  // namespace engine
