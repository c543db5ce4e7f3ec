/*
 * Builds glTF models in memory and writes them out as .glb bytes. Builder packs vertex, index,
 * skin and animation data into a single buffer and hands back accessor indices, which the mesh,
 * skin and animation samplers then refer to. Figure puts a complete rigged model together from
 * small functions that each add one part. These parts refer to each other by plain index, so the
 * order in which nodes, clips and joints are added has to agree with the indices used elsewhere.
 */
#include "engine/media/gltf_fixture.h"

#include <cmath>
#include <cstring>
#include <sstream>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace gltf_fixture {

namespace {

// Images with pixels are embedded as PNG; one without (a test's missing texture) keeps its file name.
bool WriteImage(const std::string* basePath, const std::string* fileName, const tinygltf::Image* image,
                bool embed, std::string* uri, void* user) {
    if (image->image.empty()) {
        return false;
    }
    return tinygltf::WriteImageData(basePath, fileName, image, embed, uri, user);
}

// A rotation in the x, y, z, w order that glTF stores, with the angle in degrees. 90° about X
// gives about (0.707, 0, 0, 0.707).
glm::vec4 AxisAngle(float degrees, glm::vec3 axis) {
    const glm::quat q = glm::angleAxis(glm::radians(degrees), axis);
    return {q.x, q.y, q.z, q.w};
}

void AddMesh(Builder& b) {
    const std::vector<glm::vec3> positions = {{-0.5f, 1, 0}, {0.5f, 1, 0}, {0.5f, 2, 0}, {-0.5f, 2, 0}};
    // V is 1 at the bottom vertices and 0 at the top ones, because glTF puts the texture's origin
    // at the upper left.
    const std::vector<glm::vec2> uvs = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    // These numbers are positions in the skin's joint list, not node indices: 0 is the hips and 1
    // the spine. The lower edge of the quad follows the hips and the upper edge the spine.
    const std::vector<glm::u8vec4> joints = {{0, 0, 0, 0}, {0, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}};
    // The full weight is on the first joint, so the other three joint entries of a vertex have no
    // effect.
    const std::vector<glm::vec4> weights(4, glm::vec4(1, 0, 0, 0));
    // Two triangles that share the diagonal from vertex 0 to 2, wound counter-clockwise as seen
    // from +Z, which is the front side in glTF.
    const std::vector<uint16_t> indices = {0, 1, 2, 0, 2, 3};
    tinygltf::Primitive primitive;
    primitive.mode = TINYGLTF_MODE_TRIANGLES;
    primitive.material = 0;
    primitive.attributes["POSITION"] = b.Add(positions, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3);
    primitive.attributes["TEXCOORD_0"] = b.Add(uvs, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC2);
    primitive.attributes["JOINTS_0"] =
        b.Add(joints, TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_TYPE_VEC4);
    primitive.attributes["WEIGHTS_0"] = b.Add(weights, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC4);
    primitive.indices = b.Add(indices, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_TYPE_SCALAR);
    tinygltf::Mesh mesh;
    mesh.name = "Quad";
    mesh.primitives.push_back(primitive);
    b.model.meshes.push_back(mesh);
}

void AddMaterial(Builder& b) {
    tinygltf::Image image;
    image.name = "checker";
    image.width = 2;
    image.height = 2;
    image.component = 4;
    image.bits = 8;
    image.pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
    image.mimeType = "image/png";
    // Four RGBA pixels, row by row: red and green, then blue and white.
    image.image = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    b.model.images.push_back(image);
    tinygltf::Texture texture;
    texture.source = 0;
    b.model.textures.push_back(texture);
    tinygltf::Material material;
    material.name = "Skin";
    // The factors and the alpha mode differ from glTF's defaults, so a reader that ignored them
    // would give a visibly different material.
    material.pbrMetallicRoughness.baseColorFactor = {1, 0.5, 0.5, 1};
    material.pbrMetallicRoughness.baseColorTexture.index = 0;
    material.pbrMetallicRoughness.metallicFactor = 0;
    material.pbrMetallicRoughness.roughnessFactor = 0.8;
    material.emissiveFactor = {1, 0, 0};
    material.alphaMode = "MASK";
    b.model.materials.push_back(material);
}

void AddSkin(Builder& b) {
    // An inverse bind matrix takes a vertex from the model into its joint's space, so it undoes
    // the joint's rest position: 1 up for the hips, and 1 + 0.5 = 1.5 for the spine.
    const std::vector<glm::mat4> inverseBind = {glm::translate(glm::mat4(1), {0, -1, 0}),
                                                glm::translate(glm::mat4(1), {0, -1.5f, 0})};
    tinygltf::Skin skin;
    skin.name = "Rig";
    // The order here gives meaning to the joint numbers in the mesh and must match the order of
    // the matrices.
    skin.joints = {kHips, kSpine};
    skin.inverseBindMatrices = b.Add(inverseBind, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_MAT4);
    b.model.skins.push_back(skin);
}

void AddClips(Builder& b) {
    // The clips must exist before AddChannel, which looks them up by index: Walk is 0, Idle 1 and
    // Attack 2.
    for (const char* name : {"Walk", "Idle", "Attack"}) {
        b.model.animations.emplace_back().name = name;
    }
    b.AddChannel(0, kHips, "translation", "LINEAR", {0, 2}, {{0, 1, 0, 0}, {2, 1, 0, 0}});
    b.AddChannel(0, kSpine, "rotation", "LINEAR", {0, 1, 2},
                 {AxisAngle(0, {1, 0, 0}), AxisAngle(90, {1, 0, 0}), AxisAngle(0, {1, 0, 0})});
    // With STEP a key's value holds until the next key, so at 0.9 s the hips are still at height
    // 1.
    b.AddChannel(1, kHips, "translation", "STEP", {0, 1}, {{0, 1, 0, 0}, {0, 2, 0, 0}});
    b.AddChannel(2, kSpine, "scale", "LINEAR", {0, 1}, {{1, 1, 1, 0}, {3, 3, 3, 0}});
}

}  // namespace

Builder::Builder() {
    model.asset.version = "2.0";
    // Add writes to buffers[0], so this buffer has to be there from the start.
    model.buffers.emplace_back();
}

int Builder::Add(const void* data, size_t bytes, int componentType, int type, size_t count) {
    std::vector<unsigned char>& buffer = model.buffers[0].data;
    // glTF wants data aligned to the size of its component, and four bytes suit the largest used
    // here. After three 16-bit indices, 6 bytes, the next data would start at 8.
    while (buffer.size() % 4 != 0) {
        buffer.push_back(0);
    }
    tinygltf::BufferView view;
    view.buffer = 0;
    // Read after the padding and before the insert, so that it points at the first byte of the new
    // data.
    view.byteOffset = buffer.size();
    view.byteLength = bytes;
    const auto* begin = static_cast<const unsigned char*>(data);
    buffer.insert(buffer.end(), begin, begin + bytes);
    model.bufferViews.push_back(view);
    tinygltf::Accessor accessor;
    accessor.bufferView = static_cast<int>(model.bufferViews.size()) - 1;
    accessor.componentType = componentType;
    accessor.type = type;
    // Counts elements, not bytes: four vec3 positions are 48 bytes but a count of 4.
    accessor.count = count;
    model.accessors.push_back(accessor);
    return static_cast<int>(model.accessors.size()) - 1;
}

int Builder::AddNode(const std::string& name, glm::vec3 translation) {
    tinygltf::Node node;
    node.name = name;
    // A zero translation is left out of the node, so readers also meet nodes that rely on the
    // default.
    if (translation != glm::vec3(0)) {
        node.translation = {translation.x, translation.y, translation.z};
    }
    model.nodes.push_back(node);
    return static_cast<int>(model.nodes.size()) - 1;
}

void Builder::AddChannel(int animation, int node, const std::string& path, const std::string& interpolation,
                         const std::vector<float>& times, const std::vector<glm::vec4>& values) {
    // This reference stays valid through the calls to Add, which append to the buffer, views and
    // accessors but not to the animations.
    tinygltf::Animation& clip = model.animations[animation];
    tinygltf::AnimationSampler sampler;
    sampler.interpolation = interpolation;
    sampler.input = Add(times, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_SCALAR);
    if (path == "rotation") {
        sampler.output = Add(values, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC4);
    } else {
        // Drops the unused fourth component, since glTF stores translation and scale as three
        // floats. Rotations keep all four.
        std::vector<glm::vec3> vectors(values.begin(), values.end());
        sampler.output = Add(vectors, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3);
    }
    clip.samplers.push_back(sampler);
    tinygltf::AnimationChannel channel;
    channel.sampler = static_cast<int>(clip.samplers.size()) - 1;
    channel.target_node = node;
    channel.target_path = path;
    clip.channels.push_back(channel);
}

std::string Builder::Glb() const {
    tinygltf::TinyGLTF writer;
    writer.SetImageWriter(WriteImage, nullptr);
    std::ostringstream stream;
    tinygltf::Model copy = model;  // the writer takes a non-const model
    // The last two arguments turn off pretty printing and choose the binary container over JSON
    // text.
    writer.WriteGltfSceneToStream(&copy, stream, false, true);
    return stream.str();
}

Builder Figure() {
    Builder b;
    AddMaterial(b);
    AddMesh(b);
    // The four nodes must be added in the order of FigureNode, as the children, the skin and the
    // clips all use those constants as indices.
    b.AddNode("Figure");
    b.AddNode("Body");
    b.AddNode("Hips", {0, 1, 0});
    b.AddNode("Spine", {0, 0.5f, 0});
    b.model.nodes[kFigure].children = {kBody, kHips};
    b.model.nodes[kHips].children = {kSpine};
    b.model.nodes[kBody].mesh = 0;
    b.model.nodes[kBody].skin = 0;
    AddSkin(b);
    AddClips(b);
    tinygltf::Scene scene;
    scene.nodes = {kFigure};
    b.model.scenes.push_back(scene);
    b.model.defaultScene = 0;
    return b;
}

// q and -q describe the same rotation, so the sign of the dot product is dropped. Both must have
// unit length. The dot is the cosine of half the angle between them, so a tolerance of 1e-4 allows
// about 1.6°.
bool SameRotation(glm::quat a, glm::quat b, float tolerance) {
    return std::abs(std::abs(glm::dot(a, b)) - 1) < tolerance;
}

}  // namespace gltf_fixture
