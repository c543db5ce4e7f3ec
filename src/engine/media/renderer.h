// Renderers: what an object looks like to the front end (a glTF model, a primitive mesh or a skinned body
// with a material), its box in the world and whether a camera sees it.
#pragma once

#include <span>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/media/bounds.h"
#include "engine/media/model.h"
#include "engine/media/model_pose.h"
#include "engine/media/sprite.h"
#include "engine/ref.h"

namespace engine {

// A surface: a name, a colour (red, green, blue, alpha in 0..1) and the name of a texture, if any. On a
// renderer of a model it is an override: its colour tints the model's own materials.
struct Material {
    std::string name = "Default-Material";
    glm::vec4 color{1};
    Sprite texture;

    bool operator==(const Material&) const = default;
};

enum class PrimitiveType { Cube, Sphere, Capsule, Cylinder, Plane, Quad };

// The unit primitive's box in its own space: a cube, sphere or quad of size 1, a capsule or cylinder of
// radius 0.5 and height 2, a plane of 10 by 10 in X and Z.
Bounds PrimitiveBounds(PrimitiveType type);

// Switched on and off with the component's enabled flag; the front end draws only enabled renderers.
class Renderer : public Component {
public:
    Material material;

    // The box in the world that holds the mesh as the node places it.
    Bounds bounds() const;
    // Enabled, on an active object, and inside the view volume of an enabled camera of its scene.
    bool isVisible() const;
    // The mesh's box in the node's own space.
    virtual Bounds MeshBounds() const = 0;

    // Whether a renderer on the object or below it is visible.
    static bool AnyVisible(const SceneObject& root);
};

// Draws a glTF model, or one node of it with the nodes below it; without a model, a unit primitive.
class MeshRenderer : public Renderer {
public:
    PrimitiveType mesh = PrimitiveType::Cube;  // drawn when there is no model

    // The model ("models/wardrobe.glb" in scene files) and the name of the node drawn, empty for the
    // whole model as the file places it. A named node stands at this object, its own placement in the file
    // left out, so one file can hold many pieces of furniture.
    const ModelPtr& model() const { return model_; }
    const std::string& node() const { return node_; }
    int nodeIndex() const { return nodeIndex_; }
    // Takes another model; false, with one error line and nothing changed, when the node is not in it.
    bool SetModel(ModelPtr model, std::string node = {});

    // The nodes with a mesh that this renderer draws, and the matrix from the model's space to this
    // object's: a mesh node k is drawn at the object's world matrix × modelToObject() ×
    // pose().nodeMatrices()[k]; a skinned one at the object's world matrix × modelToObject(), its
    // vertices moved by pose().JointMatrices(its skin).
    const std::vector<int>& meshNodes() const { return meshNodes_; }
    glm::mat4 modelToObject() const;
    // The model's pose: its rest pose until an Animator or Animation on this object or above it plays the
    // model's clips.
    const ModelPose& pose() const { return pose_; }
    void Pose(std::span<const ClipPlayback> clips) { pose_.Play(clips); }

    Bounds MeshBounds() const override;
    void Wake() override;

private:
    friend void RegisterRendererTypes();  // reads fields from scene files

    // Why the fields as a scene file set them do not fit together; empty when they do.
    std::string ModelFault() const;
    void Bind();

    ModelPtr model_;
    std::string node_;
    int nodeIndex_ = -1;
    std::vector<int> meshNodes_;
    ModelPose pose_;
};

// The renderers an animation component poses: those on its object and below it whose model has clips.
class PosedRenderers {
public:
    // Looks again; a clip name that a found renderer's model lacks is one error line, naming `owner` as
    // `kind` ("Animator on 'Guard': ...").
    void Find(const Component& owner, const char* kind, std::span<const std::string_view> clipNames);
    void Pose(std::span<const ClipPlayback> clips);
    bool empty() const { return renderers_.empty(); }

private:
    std::vector<Ref<MeshRenderer>> renderers_;
};

// A deformable body; its box is given with the model since the pose moves the mesh.
class SkinnedMeshRenderer : public Renderer {
public:
    Bounds localBounds{{0, 1, 0}, {0.5f, 1, 0.5f}};

    Bounds MeshBounds() const override { return localBounds; }
};

void RegisterRendererTypes();

}  // namespace engine
