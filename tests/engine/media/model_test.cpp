/*
 * Builds a small skinned figure as .glb bytes in memory and checks how the model reader turns them
 * into meshes, materials, nodes, skins and clips. The refusal cases start from the same figure,
 * change its description through the builder and only then encode it, so the reader meets a file
 * with a known fault. A refused read must give a message that opens with the file's name, and must
 * leave the output model null.
 */
#include <functional>

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/media/gltf_fixture.h"
#include "engine/media/model.h"

namespace {

using gltf_fixture::Builder;
using gltf_fixture::Figure;

// The reader gets a view of the string's bytes, so the string has to live until the call returns.
// The name passed here is the one messages are expected to start with.
engine::Status Read(const std::string& bytes, engine::ModelPtr& out) {
    return engine::Model::Read({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, "figure.glb",
                               out);
}

TEST(ModelReaderTest, ReadsTheFiguresMeshMaterialNodesSkinAndClips) {
    engine::ModelPtr model;
    ASSERT_TRUE(Read(Figure().Glb(), model).ok());

    ASSERT_EQ(model->meshes.size(), 1u);
    const engine::ModelPrimitive& quad = model->meshes[0].primitives.at(0);
    // Two triangles share the edge from vertex 0 to vertex 2, so four vertices are enough for the
    // quad.
    EXPECT_EQ(quad.indices, (std::vector<uint32_t>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(quad.vertices[2].position, glm::vec3(0.5f, 2, 0));
    EXPECT_EQ(quad.vertices[2].uv, glm::vec2(1, 0));
    // Joint numbers index the skin's joint list, not the model's nodes: 1 is the second entry, the
    // spine, and the weights bind this vertex wholly to it.
    EXPECT_EQ(quad.vertices[2].joints, glm::u16vec4(1, 0, 0, 0));
    EXPECT_EQ(quad.vertices[2].weights, glm::vec4(1, 0, 0, 0));
    // The file gives no normals or tangents: they follow from the triangles and their UVs.
    EXPECT_NEAR(std::abs(quad.vertices[0].normal.z), 1, 1e-5f);
    // The tangent points the way u grows, which is along +X on this quad.
    EXPECT_NEAR(quad.vertices[0].tangent.x, 1, 1e-5f);
    EXPECT_EQ(quad.bounds.min(), glm::vec3(-0.5f, 1, 0));
    EXPECT_EQ(quad.bounds.max(), glm::vec3(0.5f, 2, 0));

    ASSERT_EQ(model->materials.size(), 1u);
    const engine::ModelMaterial& skin = model->materials[0];
    EXPECT_EQ(skin.baseColorFactor, glm::vec4(1, 0.5f, 0.5f, 1));
    // Textures are given by index, with -1 for none, as the normal texture below shows.
    EXPECT_EQ(skin.baseColorTexture, 0);
    EXPECT_EQ(skin.normalTexture, -1);
    EXPECT_EQ(skin.metallicFactor, 0);
    EXPECT_FLOAT_EQ(skin.roughnessFactor, 0.8f);
    EXPECT_EQ(skin.emissiveFactor, glm::vec3(1, 0, 0));
    EXPECT_EQ(skin.alphaMode, engine::AlphaMode::Mask);

    ASSERT_EQ(model->images.size(), 1u);
    EXPECT_EQ(model->images[0].mimeType, "image/png");
    engine::DecodedImage pixels;
    ASSERT_TRUE(engine::DecodeImage(model->images[0], pixels).ok());
    EXPECT_EQ(pixels.width, 2);
    EXPECT_EQ(pixels.height, 2);
    // Pixels are four bytes each, so bytes 4 to 7 are the second pixel of the first row: opaque
    // green.
    EXPECT_EQ(std::vector<uint8_t>(pixels.rgba.begin() + 4, pixels.rgba.begin() + 8),
              (std::vector<uint8_t>{0, 255, 0, 255}));

    EXPECT_EQ(model->roots, std::vector<int>{gltf_fixture::kFigure});
    EXPECT_EQ(model->FindNode("Spine"), gltf_fixture::kSpine);
    EXPECT_EQ(model->nodes[gltf_fixture::kSpine].parent, gltf_fixture::kHips);
    EXPECT_EQ(model->nodes[gltf_fixture::kBody].skin, 0);
    EXPECT_EQ(model->bounds.min(), glm::vec3(-0.5f, 1, 0));
    ASSERT_EQ(model->skins.size(), 1u);
    EXPECT_EQ(model->skins[0].joints, (std::vector<int>{gltf_fixture::kHips, gltf_fixture::kSpine}));
    // Column 3 of the second joint's matrix is its translation. The spine rests at y 1.5, hips at
    // 1 plus 0.5, so undoing its bind pose moves by -1.5.
    EXPECT_EQ(model->skins[0].inverseBindMatrices[1][3], glm::vec4(0, -1.5f, 0, 1));

    ASSERT_EQ(model->clips.size(), 3u);
    const engine::ModelClip& walk = model->clips[model->FindClip("Walk")];
    EXPECT_EQ(walk.duration, 2);
    ASSERT_EQ(walk.channels.size(), 2u);
    EXPECT_EQ(walk.channels[1].path, engine::ChannelPath::Rotation);
    EXPECT_EQ(model->clips[model->FindClip("Idle")].channels[0].interpolation, engine::Interpolation::Step);
    EXPECT_EQ(model->FindClip("Run"), -1);
}

// Each case breaks one thing in the figure; the file is refused whole with a message that says what.
struct Refusal {
    const char* name;
    // Changes the builder's model in place, before it is encoded.
    std::function<void(Builder&)> breakIt;
    const char* message;
};

class ModelRefusalTest : public testing::TestWithParam<Refusal> {};

TEST_P(ModelRefusalTest, IsRefusedWithItsReason) {
    // Each case breaks a fresh figure, so faults do not add up.
    Builder figure = Figure();
    GetParam().breakIt(figure);
    engine::ModelPtr model;
    const engine::Status status = Read(figure.Glb(), model);
    EXPECT_FALSE(status.ok());
    EXPECT_NE(status.message().find(GetParam().message), std::string::npos) << status.message();
    // rfind from position 0 matches at the very start or not at all, which makes this a prefix
    // test.
    EXPECT_EQ(status.message().rfind("figure.glb: ", 0), 0u) << status.message();
    EXPECT_EQ(model, nullptr);
}

// The figure's skin already has two joints, so 129 more make 131, over the limit of 128.
void TooManyJoints(Builder& b) {
    std::vector<glm::mat4> matrices;
    for (int i = 0; i < 129; ++i) {
        b.model.skins[0].joints.push_back(b.AddNode("Bone " + std::to_string(i)));
        b.model.nodes[gltf_fixture::kFigure].children.push_back(b.model.skins[0].joints.back());
    }
    // One matrix for each of the 131 joints keeps the matrix count right, leaving the number of
    // joints as the fault.
    matrices.assign(b.model.skins[0].joints.size(), glm::mat4(1));
    b.model.skins[0].inverseBindMatrices = b.Add(matrices, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_MAT4);
}

void IndexOutOfRange(Builder& b) {
    // The quad has vertices 0 to 3, so 4 is the first index out of range.
    const std::vector<uint16_t> indices = {0, 1, 2, 0, 2, 4};
    b.model.meshes[0].primitives[0].indices =
        b.Add(indices, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_TYPE_SCALAR);
}

void JointOutsideTheSkin(Builder& b) {
    // The skin has joints 0 and 1. The 2 sits in the first slot of the third vertex, the slot that
    // carries that vertex's full weight.
    const std::vector<glm::u8vec4> joints = {{0, 0, 0, 0}, {0, 0, 0, 0}, {2, 0, 0, 0}, {1, 0, 0, 0}};
    b.model.meshes[0].primitives[0].attributes["JOINTS_0"] =
        b.Add(joints, TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_TYPE_VEC4);
}

void TextureOutsideTheFile(Builder& b) {
    b.model.images[0].image.clear();
    b.model.images[0].uri = "textures/skin.png";
}

void AccessorPastItsBuffer(Builder& b) {
    // The count grows to 400 while the buffer keeps its size.
    b.model.accessors[b.model.meshes[0].primitives[0].attributes["POSITION"]].count = 400;
}

void NodeLoop(Builder& b) {
    // The hips already have a parent, since the figure is the sole root, so closing the loop gives
    // them a second one. That is how the reader notices it.
    b.model.nodes[gltf_fixture::kSpine].children = {gltf_fixture::kHips};
}

void CubicSplineKeys(Builder& b) {
    b.model.animations[0].samplers[0].interpolation = "CUBICSPLINE";
}

void MorphTargets(Builder& b) {
    b.model.meshes[0].primitives[0].targets.push_back(
        {{"POSITION", b.model.meshes[0].primitives[0].attributes["POSITION"]}});
}

// The overflow case needs a bounds check that does not simply multiply: 2^62 elements of, say, 4
// bytes make 2^64, which wraps to 0 in 64 bits and would seem to fit.
const Refusal kRefusals[] = {
    {"DracoCompression",
     [](Builder& b) {
         // glTF wants a required extension listed as used too; it is the required list that makes
         // a reader refuse the file.
         b.model.extensionsUsed.push_back("KHR_draco_mesh_compression");
         b.model.extensionsRequired.push_back("KHR_draco_mesh_compression");
     },
     "requires the extension KHR_draco_mesh_compression"},
    {"TooManyJoints", TooManyJoints, "has 131 joints; at most 128 are drawn"},
    {"IndexOutOfRange", IndexOutOfRange, "index 4 is out of range of its 4 vertices"},
    {"JointOutsideTheSkin", JointOutsideTheSkin, "names a joint its skin \"Rig\" does not have"},
    {"TextureOutsideTheFile", TextureOutsideTheFile, "\"textures/skin.png\" is not in the file"},
    {"AccessorPastItsBuffer", AccessorPastItsBuffer, "reaches past the end of its buffer"},
    {"NodeLoop", NodeLoop, "has two parents"},
    {"CubicSplineKeys", CubicSplineKeys, "CUBICSPLINE interpolation is not supported"},
    {"MorphTargets", MorphTargets, "morph targets are not supported"},
    {"AccessorCountThatWouldOverflow",
     [](Builder& b) { b.model.accessors[b.model.meshes[0].primitives[0].indices].count = size_t{1} << 62; },
     "reaches past the end of its buffer"},
    {"RotationOfLengthZero",
     [](Builder& b) {
         // A quaternion of length 0 cannot be normalised, so it stands for no rotation.
         b.model.nodes[gltf_fixture::kHips].rotation = {0, 0, 0, 0};
     },
     "node \"Hips\": a rotation of length 0"},
    {"PointsInsteadOfTriangles",
     [](Builder& b) { b.model.meshes[0].primitives[0].mode = TINYGLTF_MODE_POINTS; },
     "only triangle lists are drawn"},
};

INSTANTIATE_TEST_SUITE_P(Cases, ModelRefusalTest, testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ModelReaderTest, ANodesMatrixSplitsIntoItsPlacement) {
    Builder figure = Figure();
    // Applied to a point, this scales by 2, then turns 90° about Y, then moves by (1, 2, 3), the
    // order in which a glTF node combines its placement.
    const glm::mat4 matrix = glm::scale(
        glm::rotate(glm::translate(glm::mat4(1), {1, 2, 3}), glm::radians(90.0f), {0, 1, 0}), glm::vec3(2));
    // A glTF node gives either a matrix or separate parts, so the translation goes before the
    // matrix is set.
    figure.model.nodes[gltf_fixture::kSpine].translation.clear();
    // GLM and glTF both store matrices column by column, so the 16 values are copied in order.
    figure.model.nodes[gltf_fixture::kSpine].matrix.assign(glm::value_ptr(matrix),
                                                           glm::value_ptr(matrix) + 16);
    engine::ModelPtr model;
    ASSERT_TRUE(Read(figure.Glb(), model).ok());
    const engine::ModelNode& spine = model->nodes[gltf_fixture::kSpine];
    EXPECT_NEAR(glm::distance(spine.translation, glm::vec3(1, 2, 3)), 0, 1e-5f);
    EXPECT_NEAR(glm::distance(spine.scale, glm::vec3(2)), 0, 1e-5f);
    // A quaternion and its negative are the same turn, so the parts are not compared one by one.
    EXPECT_TRUE(
        gltf_fixture::SameRotation(spine.rotation, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0))));
}

TEST(ModelReaderTest, RefusesBytesThatAreNotAGlbFile) {
    const std::string glb = Figure().Glb();
    // Plain text, a file cut in half and no bytes at all must end in the same message, the last
    // without reading a header that is not there.
    for (const std::string& bytes :
         {std::string("not a model at all"), glb.substr(0, glb.size() / 2), std::string()}) {
        engine::ModelPtr model;
        const engine::Status status = Read(bytes, model);
        EXPECT_FALSE(status.ok());
        EXPECT_NE(status.message().find("not a glTF 2.0 binary file"), std::string::npos) << status.message();
    }
}

}  // namespace
