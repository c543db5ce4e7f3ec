// A glTF 2.0 model read from a binary .glb file: meshes, metallic-roughness materials, their images, the
// node tree, skins and clips, as CPU data. The front end uploads and draws it; the engine poses it
// (engine/media/model_pose.h). A file is read once and shared by every renderer that names it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/field_codec_fwd.h"
#include "engine/field_shape.h"
#include "engine/media/bounds.h"
#include "engine/status.h"

namespace engine {

class Model;
using ModelPtr = std::shared_ptr<const Model>;

// One vertex as the front end uploads it. `joints` index the skin's joint list; a vertex of a mesh
// without a skin has joints 0 and weights 0.
struct ModelVertex {
    glm::vec3 position{0};
    glm::vec3 normal{0, 1, 0};
    glm::vec4 tangent{1, 0, 0, 1};  // xyz along +U, w the handedness of the bitangent
    glm::vec2 uv{0};
    glm::u16vec4 joints{0};
    glm::vec4 weights{0};
};

// A triangle list with one material (-1: the default material).
struct ModelPrimitive {
    std::vector<ModelVertex> vertices;
    std::vector<uint32_t> indices;  // every one below vertices.size()
    int material = -1;
    Bounds bounds;  // of the positions, in the mesh's own space
};

struct ModelMesh {
    std::string name;
    std::vector<ModelPrimitive> primitives;
};

// An image as the file stores it (PNG or JPEG bytes). Decoding is left until a front end uploads it, so
// headless runs never pay for it.
struct ModelImage {
    std::string name;
    std::string mimeType;
    std::vector<uint8_t> encoded;
};

// Pixels of a decoded image, four bytes (red, green, blue, alpha) a pixel, rows from the top.
struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// A texture: an image of the file and how it is sampled, in glTF's (and OpenGL's) filter and wrap values;
// a filter of 0 leaves the choice to the front end.
struct ModelTexture {
    int image = 0;
    int magFilter = 0;
    int minFilter = 0;
    int wrapS = 10497;  // repeat
    int wrapT = 10497;
};

enum class AlphaMode { Opaque, Mask, Blend };

// glTF's metallic-roughness material. A texture is an index into Model::textures, -1 when there is none;
// every texture reads the first UV set. Base colour and emissive textures hold sRGB colours, the others
// linear values.
struct ModelMaterial {
    std::string name;
    glm::vec4 baseColorFactor{1};
    int baseColorTexture = -1;
    float metallicFactor = 1;
    float roughnessFactor = 1;
    int metallicRoughnessTexture = -1;  // roughness in green, metalness in blue
    int normalTexture = -1;
    float normalScale = 1;
    glm::vec3 emissiveFactor{0};
    int emissiveTexture = -1;
    AlphaMode alphaMode = AlphaMode::Opaque;
    float alphaCutoff = 0.5f;
    bool doubleSided = false;
};

// A node of the file's tree, with its placement relative to its parent.
struct ModelNode {
    std::string name;
    int parent = -1;
    std::vector<int> children;
    glm::vec3 translation{0};
    glm::quat rotation{1, 0, 0, 0};
    glm::vec3 scale{1};
    int mesh = -1;
    int skin = -1;  // a mesh node's skin: its vertices follow the skin's joints
    Bounds bounds;  // the rest pose of this node's meshes and those below it, in this node's own space
    bool hasMeshes = false;  // whether that box holds anything
};

// The joints a skinned mesh follows. A joint's matrix is its node's model-space matrix times its inverse
// bind matrix.
struct ModelSkin {
    static constexpr int kMaxJoints = 128;  // 8 KB of matrices: half the uniform block OpenGL 3.3 promises

    std::string name;
    std::vector<int> joints;                     // node indices
    std::vector<glm::mat4> inverseBindMatrices;  // one per joint
};

enum class ChannelPath { Translation, Rotation, Scale };
enum class Interpolation { Linear, Step };

// One animated property of one node: key times in seconds, increasing, and a value per key (a rotation
// as x, y, z, w; a translation or scale in x, y, z).
struct ModelChannel {
    int node = 0;
    ChannelPath path = ChannelPath::Translation;
    Interpolation interpolation = Interpolation::Linear;
    std::vector<float> times;
    std::vector<glm::vec4> values;
};

// A clip: a glTF animation. Its duration is its last key time.
struct ModelClip {
    std::string name;
    float duration = 0;
    std::vector<ModelChannel> channels;
};

class Model {
public:
    // Reads a .glb file's bytes. A file that is not glTF 2.0 binary, or that uses what we do not draw (a
    // required extension such as Draco compression, morph targets, sparse or out-of-range data, a skin
    // of more than kMaxJoints joints, an image outside the file) is refused whole, the message saying why.
    static Status Read(std::span<const uint8_t> bytes, std::string name, ModelPtr& out);
    // Reads a file under the data folder once; later loads of the same path share the model. A refused
    // file is read again when named again, so a fixed file loads without a restart.
    static Status Load(const std::filesystem::path& file, ModelPtr& out);
    static void ClearCache();

    std::string name;  // the file it was read from, as its messages name it
    std::vector<ModelMesh> meshes;
    std::vector<ModelMaterial> materials;
    std::vector<ModelTexture> textures;
    std::vector<ModelImage> images;
    std::vector<ModelNode> nodes;
    std::vector<int> roots;      // the nodes of the file's scene, drawn when a renderer names no node
    std::vector<int> nodeOrder;  // every node once, each after its parent
    std::vector<ModelSkin> skins;
    std::vector<ModelClip> clips;
    Bounds bounds;  // the rest pose of every root's meshes, in model space

    // Index of the first node or clip of that name, or -1.
    int FindNode(std::string_view nodeName) const;
    int FindClip(std::string_view clipName) const;
};

// Decodes a PNG or JPEG image of a model; the failure message names the image.
Status DecodeImage(const ModelImage& image, DecodedImage& out);

// In scene files a model is the path of a .glb file under the data folder, or null.
template <>
struct FieldCodec<ModelPtr, void> {
    static void Read(const FieldReader& reader, ModelPtr& out);
    static FieldShape Shape() { return FieldShape::File("glTF binary model (.glb)"); }
};

}  // namespace engine
