// Reads .glb files with tinygltf and turns them into the engine's Model, refusing what we cannot draw
// rather than drawing part of it. The only file that sees tinygltf.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include <tiny_gltf.h>
#include <glm/gtc/type_ptr.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "engine/media/model.h"

namespace engine {

namespace {

// A fault in the file; Model::Read turns it into its failure message.
class Refusal : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Being noreturn, it lets functions that return a value end in a refusal without a return after
// it.
[[noreturn]] void Refuse(const std::string& what) {
    throw Refusal(what);
}

std::string Quoted(const std::string& name) {
    return "\"" + name + "\"";
}

// Items of a glTF array are named by their name in the file, else by their place.
template <class T>
std::string Named(const char* kind, const std::vector<T>& items, size_t index) {
    const std::string& name = items[index].name;
    // Gives mesh "Door" for a named item and mesh 2 for a nameless one, so a message can point at
    // either.
    return std::string(kind) + " " + (name.empty() ? std::to_string(index) : Quoted(name));
}

// glTF's optional references arrive as -1 when absent, and -1 is refused here, so callers test for
// an absent one first. The sign is tested before the cast, which would turn a negative number into
// a huge one.
void CheckIndex(int index, size_t count, const std::string& what) {
    if (index < 0 || static_cast<size_t>(index) >= count) {
        Refuse(what + " names " + std::to_string(index) + ", which the file does not have");
    }
}

// --- Reading accessors ---------------------------------------------------------------------------------

struct AccessorView {
    // Points into a buffer of the tinygltf model, so a view must not outlive that model.
    const uint8_t* data = nullptr;
    // Bytes from one element's start to the next one's; more than an element's size where
    // attributes are interleaved.
    size_t stride = 0;
    size_t count = 0;
    int componentType = 0;
    int components = 0;
    // Whether integers stand for fractions of their type's range; Component reads it.
    bool normalized = false;
};

bool AnyOf(int value, std::initializer_list<int> allowed) {
    return std::find(allowed.begin(), allowed.end(), value) != allowed.end();
}

// The accessor's elements, checked to lie inside their buffer, to have the given type and one of the given
// component types.
AccessorView View(const tinygltf::Model& gltf, int index, int type, std::initializer_list<int> componentTypes,
                  const std::string& what) {
    // Each index is checked before it is followed: accessor, then buffer view, then buffer. An
    // accessor without a buffer view is refused as well, because its index is -1.
    CheckIndex(index, gltf.accessors.size(), what);
    const tinygltf::Accessor& accessor = gltf.accessors[index];
    if (accessor.sparse.isSparse) {
        Refuse(what + ": sparse accessors are not supported");
    }
    // The callers rely on this test: they size their output for the type they ask for, and Element
    // then writes as many floats as that type has components.
    if (accessor.type != type || !AnyOf(accessor.componentType, componentTypes)) {
        Refuse(what + ": accessor " + std::to_string(index) + " holds another kind of value");
    }
    CheckIndex(accessor.bufferView, gltf.bufferViews.size(), what + ": accessor " + std::to_string(index));
    const tinygltf::BufferView& view = gltf.bufferViews[accessor.bufferView];
    CheckIndex(view.buffer, gltf.buffers.size(),
               what + ": buffer view " + std::to_string(accessor.bufferView));
    const std::vector<unsigned char>& buffer = gltf.buffers[view.buffer].data;
    const size_t components = static_cast<size_t>(tinygltf::GetNumComponentsInType(type));
    const size_t element = components * tinygltf::GetComponentSizeInBytes(accessor.componentType);
    // A stride of 0 means the elements are tightly packed. The element size is above 0 for the
    // component types allowed here, so the division below never divides by 0.
    const size_t stride = view.byteStride ? view.byteStride : element;
    // Checked piece by piece, so that no product or sum of the file's numbers can overflow.
    const bool inside = view.byteOffset <= buffer.size() &&
                        view.byteLength <= buffer.size() - view.byteOffset &&
                        accessor.byteOffset <= view.byteLength &&
                        (accessor.count == 0 ||
                         (element <= view.byteLength - accessor.byteOffset &&
                          accessor.count - 1 <= (view.byteLength - accessor.byteOffset - element) / stride));
    // Each subtraction above runs after the test that keeps it from going below 0. The last
    // element needs just its own size, not a whole stride: in a view of 40 bytes, with elements of
    // 12 and a stride of 16, (40 - 12) / 16 is 1, so two elements fit, and a third would end at
    // byte 44.
    if (!inside) {
        Refuse(what + ": accessor " + std::to_string(index) + " reaches past the end of its buffer");
    }
    return {buffer.data() + view.byteOffset + accessor.byteOffset,
            stride,
            accessor.count,
            accessor.componentType,
            static_cast<int>(components),
            accessor.normalized};
}

template <class T>
T Load(const uint8_t* at) {
    // Copied bytewise because a file's offsets and strides need not suit T's alignment, and
    // reading through a cast pointer would be undefined then.
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// One component as a float; normalised integers become 0..1 (or -1..1), as glTF defines them.
float Component(const AccessorView& view, const uint8_t* at) {
    // Signed types have one value more below 0 than above, so the lowest one divides to just under
    // -1 and is raised: -128 / 127 is about -1.008 and becomes -1. Integers that are not
    // normalised keep their value, which is how joint numbers come through.
    switch (view.componentType) {
        case TINYGLTF_COMPONENT_TYPE_FLOAT:
            return Load<float>(at);
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return view.normalized ? Load<uint8_t>(at) / 255.0f : Load<uint8_t>(at);
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
            return view.normalized ? Load<uint16_t>(at) / 65535.0f : Load<uint16_t>(at);
        case TINYGLTF_COMPONENT_TYPE_BYTE:
            return view.normalized ? std::max(Load<int8_t>(at) / 127.0f, -1.0f) : Load<int8_t>(at);
        case TINYGLTF_COMPONENT_TYPE_SHORT:
            return view.normalized ? std::max(Load<int16_t>(at) / 32767.0f, -1.0f) : Load<int16_t>(at);
        default:
            return static_cast<float>(Load<uint32_t>(at));
    }
}

// Element i's components into `out`, up to four.
void Element(const AccessorView& view, size_t i, float* out) {
    // Steps by the stride between elements but by the component size within one. There is no range
    // check here: i must be below the count that View has checked.
    const uint8_t* at = view.data + i * view.stride;
    const size_t size = tinygltf::GetComponentSizeInBytes(view.componentType);
    for (int c = 0; c < view.components; ++c) {
        out[c] = Component(view, at + c * size);
    }
}

template <int N>
std::vector<glm::vec<N, float>> ReadVectors(const AccessorView& view) {
    // N must match the component count of the type the view was asked for, since Element writes
    // that many floats into each vector.
    std::vector<glm::vec<N, float>> out(view.count);
    for (size_t i = 0; i < view.count; ++i) {
        Element(view, i, glm::value_ptr(out[i]));
    }
    return out;
}

// The component types View accepts, by use: kFloat for positions, normals, tangents, matrices and
// key times, the next for UVs and joint weights, the last for indices.
const std::initializer_list<int> kFloat = {TINYGLTF_COMPONENT_TYPE_FLOAT};
const std::initializer_list<int> kFloatOrNormalized = {TINYGLTF_COMPONENT_TYPE_FLOAT,
                                                       TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE,
                                                       TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT};
const std::initializer_list<int> kUnsigned = {TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE,
                                              TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT,
                                              TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT};

// --- Meshes ---------------------------------------------------------------------------------------------

// Each vertex's normal: the sum of its triangles' area-weighted normals.
void ComputeNormals(ModelPrimitive& primitive) {
    for (ModelVertex& v : primitive.vertices) {
        v.normal = glm::vec3(0);
    }
    // Indexes the vertices unchecked, so ReadIndices must have run: it refuses indices out of
    // range and lists that do not make whole triangles.
    for (size_t i = 0; i + 2 < primitive.indices.size(); i += 3) {
        ModelVertex* corner[3] = {&primitive.vertices[primitive.indices[i]],
                                  &primitive.vertices[primitive.indices[i + 1]],
                                  &primitive.vertices[primitive.indices[i + 2]]};
        // The cross product's length is twice the triangle's area, so adding it without
        // normalising lets large triangles count for more. A triangle with no area adds nothing.
        const glm::vec3 face =
            glm::cross(corner[1]->position - corner[0]->position, corner[2]->position - corner[0]->position);
        for (ModelVertex* v : corner) {
            v->normal += face;
        }
    }
    for (ModelVertex& v : primitive.vertices) {
        const float length = glm::length(v.normal);
        // A vertex that no triangle uses, or whose faces cancel out, has no direction to normalise
        // and gets straight up instead of a division by 0.
        v.normal = length > 0 ? v.normal / length : glm::vec3(0, 1, 0);
    }
}

// Tangents along +U from each triangle's UVs, for normal maps of files that leave them out.
void ComputeTangents(ModelPrimitive& primitive) {
    // For each vertex, the summed directions in which U and V grow over its triangles. Both are
    // needed: the first gives the tangent, the second tells whether the UVs are mirrored.
    std::vector<glm::vec3> along(primitive.vertices.size(), glm::vec3(0));
    std::vector<glm::vec3> across(primitive.vertices.size(), glm::vec3(0));
    for (size_t i = 0; i + 2 < primitive.indices.size(); i += 3) {
        const uint32_t* corner = &primitive.indices[i];
        const ModelVertex& a = primitive.vertices[corner[0]];
        const glm::vec3 e1 = primitive.vertices[corner[1]].position - a.position;
        const glm::vec3 e2 = primitive.vertices[corner[2]].position - a.position;
        const glm::vec2 d1 = primitive.vertices[corner[1]].uv - a.uv;
        const glm::vec2 d2 = primitive.vertices[corner[2]].uv - a.uv;
        const float det = d1.x * d2.y - d2.x * d1.y;
        // The triangle's UVs lie on one line or point, so they give no direction, and dividing by
        // det would spoil the sums of all three corners.
        if (det == 0) {
            continue;
        }
        // Solves e1 = d1.x * u + d1.y * v and e2 = d2.x * u + d2.y * v for u and v. With edges (2,
        // 0, 0) and (0, 2, 0) and UV steps (1, 0) and (0, 1), det is 1, u is (2, 0, 0) and v is
        // (0, 2, 0).
        const glm::vec3 u = (e1 * d2.y - e2 * d1.y) / det;
        const glm::vec3 v = (e2 * d1.x - e1 * d2.x) / det;
        for (int k = 0; k < 3; ++k) {
            along[corner[k]] += u;
            across[corner[k]] += v;
        }
    }
    for (size_t i = 0; i < primitive.vertices.size(); ++i) {
        ModelVertex& vertex = primitive.vertices[i];
        // Takes out the part along the normal, so that the tangent lies in the surface. The
        // normals must therefore be in place before this runs.
        const glm::vec3 t = along[i] - vertex.normal * glm::dot(vertex.normal, along[i]);
        const float length = glm::length(t);
        // Where nothing is left, the vertex keeps the tangent it was created with.
        if (length > 0) {
            // The sign tells which way the bitangent points. With normal (0, 0, 1), t along +X and
            // V growing along +Y, the cross product is +Y and the sign 1. With U mirrored, t is
            // along -X, the cross product is -Y and the sign -1.
            const float handedness = glm::dot(glm::cross(vertex.normal, t), across[i]) < 0 ? -1.0f : 1.0f;
            vertex.tangent = glm::vec4(t / length, handedness);
        }
    }
}

// Returns the accessor's index, or -1 if the primitive lacks the attribute.
int Attribute(const tinygltf::Primitive& primitive, const char* name) {
    const auto found = primitive.attributes.find(name);
    return found == primitive.attributes.end() ? -1 : found->second;
}

// Reads an optional vertex attribute into each vertex's member.
template <int N, class Member>
bool ReadAttribute(const tinygltf::Model& gltf, const tinygltf::Primitive& source, const char* name, int type,
                   std::initializer_list<int> componentTypes, const std::string& what,
                   std::vector<ModelVertex>& vertices, Member ModelVertex::*member) {
    // False means that the file leaves the attribute out and the vertices are unchanged.
    // ReadPrimitive uses this to decide what to compute, so a faulty attribute has to be refused
    // and not reported as absent.
    const int accessor = Attribute(source, name);
    if (accessor < 0) {
        return false;
    }
    const AccessorView view = View(gltf, accessor, type, componentTypes, what + " " + name);
    // The vertices are already sized from POSITION, and every attribute has to match them one to
    // one; more values would write past the end.
    if (view.count != vertices.size()) {
        Refuse(what + ": " + name + " has " + std::to_string(view.count) + " values for " +
               std::to_string(vertices.size()) + " vertices");
    }
    for (size_t i = 0; i < view.count; ++i) {
        // Four floats hold the widest type read here, whatever N is. Going through float loses
        // nothing for joint numbers, as they have at most 16 bits.
        float value[4] = {0, 0, 0, 0};
        Element(view, i, value);
        for (int c = 0; c < N; ++c) {
            (vertices[i].*member)[c] = static_cast<typename Member::value_type>(value[c]);
        }
    }
    return true;
}

// Kept apart from Component, which returns a float: a float cannot hold every 32-bit integer, and
// index 16777217 would come back as 16777216.
uint32_t IndexAt(const AccessorView& view, size_t i) {
    const uint8_t* at = view.data + i * view.stride;
    switch (view.componentType) {
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return Load<uint8_t>(at);
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
            return Load<uint16_t>(at);
        default:
            return Load<uint32_t>(at);
    }
}

// A primitive without indices draws its vertices in order.
void ReadIndices(const tinygltf::Model& gltf, const tinygltf::Primitive& source, const std::string& what,
                 ModelPrimitive& out) {
    const size_t vertexCount = out.vertices.size();
    if (source.indices < 0) {
        // The indices are written out as 0, 1, 2 and so on, so that the code after this need not
        // treat such primitives differently. The checks below hold for them too: 5 vertices
        // without indices are refused, as 5 is not a multiple of 3.
        out.indices.resize(vertexCount);
        for (size_t i = 0; i < vertexCount; ++i) {
            out.indices[i] = static_cast<uint32_t>(i);
        }
    } else {
        const AccessorView view =
            View(gltf, source.indices, TINYGLTF_TYPE_SCALAR, kUnsigned, what + " indices");
        out.indices.resize(view.count);
        for (size_t i = 0; i < view.count; ++i) {
            out.indices[i] = IndexAt(view, i);
        }
    }
    if (out.indices.size() % 3 != 0) {
        Refuse(what + ": " + std::to_string(out.indices.size()) + " indices do not make whole triangles");
    }
    // The last check on indices: the normals and tangents computed afterwards look vertices up by
    // them without testing again.
    for (const uint32_t index : out.indices) {
        if (index >= vertexCount) {
            Refuse(what + ": index " + std::to_string(index) + " is out of range of its " +
                   std::to_string(vertexCount) + " vertices");
        }
    }
}

ModelPrimitive ReadPrimitive(const tinygltf::Model& gltf, const tinygltf::Primitive& source,
                             const std::string& what) {
    // A mode of -1 passes as triangles, which is glTF's default where a primitive names no mode.
    if (source.mode != TINYGLTF_MODE_TRIANGLES && source.mode != -1) {
        Refuse(what + ": only triangle lists are drawn (mode " + std::to_string(source.mode) + ")");
    }
    if (!source.targets.empty()) {
        Refuse(what + ": morph targets are not supported");
    }
    // A negative index means the primitive has no material, and it is passed on as it is.
    if (source.material >= 0) {
        CheckIndex(source.material, gltf.materials.size(), what + "'s material");
    }
    ModelPrimitive out;
    out.material = source.material;
    const int positions = Attribute(source, "POSITION");
    if (positions < 0) {
        Refuse(what + " has no POSITION");
    }
    // Positions come first because their number sets the number of vertices, which the other
    // attributes and the indices are checked against.
    const auto points = ReadVectors<3>(View(gltf, positions, TINYGLTF_TYPE_VEC3, kFloat, what + " POSITION"));
    out.vertices.resize(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        out.vertices[i].position = points[i];
        // The first point replaces the box instead of widening it, so that the box's starting
        // value does not count. The cast to void gives both arms of the conditional one type.
        i == 0 ? void(out.bounds = {points[i], glm::vec3(0)}) : out.bounds.Encapsulate(points[i]);
    }
    // Has to come before the normals and tangents are computed, since both walk the triangles
    // through the indices.
    ReadIndices(gltf, source, what, out);
    auto& v = out.vertices;
    const bool normals =
        ReadAttribute<3>(gltf, source, "NORMAL", TINYGLTF_TYPE_VEC3, kFloat, what, v, &ModelVertex::normal);
    const bool tangents =
        ReadAttribute<4>(gltf, source, "TANGENT", TINYGLTF_TYPE_VEC4, kFloat, what, v, &ModelVertex::tangent);
    const bool uvs = ReadAttribute<2>(gltf, source, "TEXCOORD_0", TINYGLTF_TYPE_VEC2, kFloatOrNormalized,
                                      what, v, &ModelVertex::uv);
    // Joints and weights are optional. Whether the joint numbers exist cannot be told yet, as a
    // skin belongs to the node that uses the mesh; CheckJoints does it once nodes and skins are
    // read.
    ReadAttribute<4>(gltf, source, "JOINTS_0", TINYGLTF_TYPE_VEC4,
                     {TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT}, what, v,
                     &ModelVertex::joints);
    ReadAttribute<4>(gltf, source, "WEIGHTS_0", TINYGLTF_TYPE_VEC4, kFloatOrNormalized, what, v,
                     &ModelVertex::weights);
    // Normals before tangents, because ComputeTangents works from each vertex's normal. Tangents
    // the file gives are kept, and without UVs there is nothing to derive them from.
    if (!normals) {
        ComputeNormals(out);
    }
    if (!tangents && uvs) {
        ComputeTangents(out);
    }
    return out;
}

void ReadMeshes(const tinygltf::Model& gltf, Model& out) {
    // Meshes keep the file's order and none is skipped, so a node's mesh index holds for the model
    // as well.
    for (size_t m = 0; m < gltf.meshes.size(); ++m) {
        ModelMesh& mesh = out.meshes.emplace_back();
        mesh.name = gltf.meshes[m].name;
        const auto& primitives = gltf.meshes[m].primitives;
        for (size_t p = 0; p < primitives.size(); ++p) {
            mesh.primitives.push_back(ReadPrimitive(
                gltf, primitives[p], Named("mesh", gltf.meshes, m) + " primitive " + std::to_string(p)));
        }
    }
}

// --- Materials, textures, images ------------------------------------------------------------------------

int TextureSlot(const tinygltf::Model& gltf, int index, int texCoord, const std::string& what) {
    // -1 stands for no texture. The UV set is tested after this, so it matters just where a
    // texture is named.
    if (index < 0) {
        return -1;
    }
    CheckIndex(index, gltf.textures.size(), what);
    if (texCoord != 0) {
        Refuse(what + " reads UV set " + std::to_string(texCoord) + "; only the first is drawn");
    }
    return index;
}

AlphaMode ReadAlphaMode(const std::string& mode, const std::string& what) {
    // An empty mode counts as opaque, the default in glTF.
    if (mode == "OPAQUE" || mode.empty()) {
        return AlphaMode::Opaque;
    }
    if (mode == "MASK") {
        return AlphaMode::Mask;
    }
    if (mode == "BLEND") {
        return AlphaMode::Blend;
    }
    Refuse(what + ": unknown alpha mode " + Quoted(mode));
}

template <glm::length_t N>
glm::vec<N, float> Factor(const std::vector<double>& values, glm::vec<N, float> fallback) {
    // A list of the wrong length, such as the empty one of a property left out, gives the fallback
    // whole; values are never mixed from the two.
    if (values.size() != N) {
        return fallback;
    }
    for (glm::length_t i = 0; i < N; ++i) {
        fallback[i] = static_cast<float>(values[i]);
    }
    return fallback;
}

// A rotation scaled to unit length; one of length 0 (or not a number) turns nothing into anything.
glm::vec4 UnitRotation(glm::vec4 value, const std::string& what) {
    const float length = glm::length(value);
    // The negated comparison also catches a length that is not a number, and isfinite catches an
    // infinite one, which would divide to zeros. A rotation of (0, 0, 3, 4) has length 5 and
    // becomes (0, 0, 0.6, 0.8).
    if (!(length > 0) || !std::isfinite(length)) {
        Refuse(what + ": a rotation of length 0");
    }
    return value / length;
}

void ReadMaterials(const tinygltf::Model& gltf, Model& out) {
    // As with the meshes, one material per entry in the file's order, so the primitives' material
    // indices fit.
    for (size_t m = 0; m < gltf.materials.size(); ++m) {
        const tinygltf::Material& source = gltf.materials[m];
        const std::string what = Named("material", gltf.materials, m);
        const tinygltf::PbrMetallicRoughness& pbr = source.pbrMetallicRoughness;
        ModelMaterial& material = out.materials.emplace_back();
        material.name = source.name;
        material.baseColorFactor = Factor<4>(pbr.baseColorFactor, glm::vec4(1));
        material.baseColorTexture = TextureSlot(
            gltf, pbr.baseColorTexture.index, pbr.baseColorTexture.texCoord, what + "'s base colour texture");
        material.metallicFactor = static_cast<float>(pbr.metallicFactor);
        material.roughnessFactor = static_cast<float>(pbr.roughnessFactor);
        material.metallicRoughnessTexture =
            TextureSlot(gltf, pbr.metallicRoughnessTexture.index, pbr.metallicRoughnessTexture.texCoord,
                        what + "'s metallic-roughness texture");
        material.normalTexture = TextureSlot(gltf, source.normalTexture.index, source.normalTexture.texCoord,
                                             what + "'s normal texture");
        material.normalScale = static_cast<float>(source.normalTexture.scale);
        material.emissiveFactor = Factor<3>(source.emissiveFactor, glm::vec3(0));
        // Blender writes emission stronger than 1 as this extension's factor.
        if (const auto strength = source.extensions.find("KHR_materials_emissive_strength");
            strength != source.extensions.end() && strength->second.Has("emissiveStrength")) {
            // Multiplied in, so the result can go above 1: a factor of 0.5 with a strength of 4
            // gives 2.
            material.emissiveFactor *=
                static_cast<float>(strength->second.Get("emissiveStrength").GetNumberAsDouble());
        }
        material.emissiveTexture = TextureSlot(gltf, source.emissiveTexture.index,
                                               source.emissiveTexture.texCoord, what + "'s emissive texture");
        material.alphaMode = ReadAlphaMode(source.alphaMode, what);
        material.alphaCutoff = static_cast<float>(source.alphaCutoff);
        material.doubleSided = source.doubleSided;
    }
}

bool IsPng(const std::vector<unsigned char>& bytes) {
    static const unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The size is compared first, because std::equal would read past the end of a shorter image.
    return bytes.size() >= sizeof kSignature &&
           std::equal(kSignature, kSignature + sizeof kSignature, bytes.begin());
}
bool IsJpeg(const std::vector<unsigned char>& bytes) {
    return bytes.size() >= 3 && bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff;
}

void ReadTextures(const tinygltf::Model& gltf, Model& out) {
    for (size_t t = 0; t < gltf.textures.size(); ++t) {
        const tinygltf::Texture& source = gltf.textures[t];
        const std::string what = Named("texture", gltf.textures, t);
        if (source.source < 0) {
            Refuse(what + " has no image we can read");
        }
        CheckIndex(source.source, gltf.images.size(), what + "'s image");
        const tinygltf::Image& image = gltf.images[source.source];
        // KeepEncoded fills in the bytes, so an empty image is one whose data tinygltf did not get
        // from the file.
        if (image.image.empty()) {
            Refuse(what + ": its image " + Quoted(image.uri.empty() ? image.name : image.uri) +
                   " is not in the file; a .glb must hold its images");
        }
        // Works because KeepEncoded left the bytes encoded; decoded pixels would not start with
        // these signatures.
        if (!IsPng(image.image) && !IsJpeg(image.image)) {
            Refuse(what + ": its image is neither PNG nor JPEG");
        }
        ModelTexture& texture = out.textures.emplace_back();
        texture.image = source.source;
        if (source.sampler >= 0) {
            CheckIndex(source.sampler, gltf.samplers.size(), what + "'s sampler");
            const tinygltf::Sampler& sampler = gltf.samplers[source.sampler];
            // A filter the file leaves out is negative in tinygltf and becomes 0. A texture
            // without a sampler keeps the values ModelTexture starts with.
            texture.magFilter = std::max(sampler.magFilter, 0);
            texture.minFilter = std::max(sampler.minFilter, 0);
            texture.wrapS = sampler.wrapS;
            texture.wrapT = sampler.wrapT;
        }
    }
    // Images are copied in the file's order, so the index stored in each texture stays valid.
    // Several textures can share one image without a second copy of its bytes.
    for (const tinygltf::Image& source : gltf.images) {
        out.images.push_back({source.name, IsPng(source.image) ? "image/png" : "image/jpeg",
                              std::vector<uint8_t>(source.image.begin(), source.image.end())});
    }
}

// --- Nodes, skins, clips --------------------------------------------------------------------------------

void ReadPlacement(const tinygltf::Node& source, const std::string& what, ModelNode& node) {
    // A node has either a matrix or separate parts. A matrix is split into parts, because clips
    // replace translation, rotation and scale one by one and blend them with the node's own.
    if (source.matrix.size() == 16) {
        glm::mat4 matrix;
        for (int i = 0; i < 16; ++i) {
            // Both glTF and glm store matrices column by column, so the sixteen numbers go over in
            // order.
            glm::value_ptr(matrix)[i] = static_cast<float>(source.matrix[i]);
        }
        glm::vec3 skew;
        glm::vec4 perspective;
        // Skew and perspective are required by the call but not kept, as a node has no place for
        // them. It fails for a matrix that cannot be inverted, such as one with a scale of 0.
        if (!glm::decompose(matrix, node.scale, node.rotation, node.translation, skew, perspective)) {
            Refuse(what + ": its matrix is not a placement");
        }
        return;
    }
    node.translation = Factor<3>(source.translation, glm::vec3(0));
    node.scale = Factor<3>(source.scale, glm::vec3(1));
    // Without a rotation the node keeps the one it was created with. The file puts w last, while
    // glm's constructor takes it first.
    if (source.rotation.size() == 4) {
        const glm::vec4 rotation = UnitRotation(Factor<4>(source.rotation, glm::vec4(0)), what);
        node.rotation = glm::quat(rotation.w, rotation.x, rotation.y, rotation.z);
    }
}

// Every node once, each after its parent: a node with two parents, or a loop, is refused.
void OrderNodes(Model& out) {
    // Each child learns its parent here. One that already has a parent is refused, even if the
    // same node lists it twice, so that each node is added to the order at most once below.
    for (size_t i = 0; i < out.nodes.size(); ++i) {
        for (const int child : out.nodes[i].children) {
            CheckIndex(child, out.nodes.size(), "node " + std::to_string(i) + "'s child");
            if (out.nodes[child].parent >= 0) {
                Refuse("node " + std::to_string(child) + " has two parents");
            }
            out.nodes[child].parent = static_cast<int>(i);
        }
    }
    for (size_t i = 0; i < out.nodes.size(); ++i) {
        if (out.nodes[i].parent < 0) {
            out.nodeOrder.push_back(static_cast<int>(i));
        }
    }
    // nodeOrder grows while it is walked, so the loop goes by index, which survives the vector
    // moving its storage. If node 0 has children 2 and 3, and 2 has child 1, the order becomes 0,
    // then 0 2 3, then 0 2 3 1.
    for (size_t next = 0; next < out.nodeOrder.size(); ++next) {
        const std::vector<int>& children = out.nodes[out.nodeOrder[next]].children;
        out.nodeOrder.insert(out.nodeOrder.end(), children.begin(), children.end());
    }
    // The nodes of a loop all have parents, so none of them starts the order and no start leads to
    // them: they are missing from it, and the counts differ. A node that is its own child is
    // caught in the same way.
    if (out.nodeOrder.size() != out.nodes.size()) {
        Refuse("the nodes' children make a loop");
    }
}

void ReadNodes(const tinygltf::Model& gltf, Model& out) {
    for (size_t n = 0; n < gltf.nodes.size(); ++n) {
        const tinygltf::Node& source = gltf.nodes[n];
        const std::string what = Named("node", gltf.nodes, n);
        ModelNode& node = out.nodes.emplace_back();
        node.name = source.name;
        node.children = source.children;
        ReadPlacement(source, what, node);
        if (source.mesh >= 0) {
            CheckIndex(source.mesh, gltf.meshes.size(), what + "'s mesh");
            node.mesh = source.mesh;
        }
        if (source.skin >= 0) {
            CheckIndex(source.skin, gltf.skins.size(), what + "'s skin");
            node.skin = source.skin;
        }
    }
    // Needs every node in place, since a child may come later in the file than its parent. It also
    // fills in the parents that the checks on roots below read.
    OrderNodes(out);
    // The file's default scene if it names one, else its first scene, else -1 for a file without
    // scenes, in which case every node without a parent is a root.
    const int scene = gltf.defaultScene >= 0 ? gltf.defaultScene : gltf.scenes.empty() ? -1 : 0;
    if (scene < 0) {
        for (const int index : out.nodeOrder) {
            if (out.nodes[index].parent < 0) {
                out.roots.push_back(index);
            }
        }
        return;
    }
    CheckIndex(scene, gltf.scenes.size(), "the default scene");
    for (const int root : gltf.scenes[scene].nodes) {
        CheckIndex(root, out.nodes.size(), "scene " + std::to_string(scene));
        // A root is placed straight in model space, so one that hangs below another node would
        // have two places.
        if (out.nodes[root].parent >= 0) {
            Refuse("scene " + std::to_string(scene) + " names node " + std::to_string(root) +
                   ", which has a parent");
        }
        out.roots.push_back(root);
    }
}

void ReadSkins(const tinygltf::Model& gltf, Model& out) {
    for (size_t s = 0; s < gltf.skins.size(); ++s) {
        const tinygltf::Skin& source = gltf.skins[s];
        const std::string what = Named("skin", gltf.skins, s);
        // Tested before anything is stored, so a skin above the limit never gets its joints
        // copied.
        if (source.joints.size() > static_cast<size_t>(ModelSkin::kMaxJoints)) {
            Refuse(what + " has " + std::to_string(source.joints.size()) + " joints; at most " +
                   std::to_string(ModelSkin::kMaxJoints) + " are drawn");
        }
        ModelSkin& skin = out.skins.emplace_back();
        skin.name = source.name;
        for (const int joint : source.joints) {
            // Checked against the model's nodes, not the file's, so ReadNodes must have run.
            CheckIndex(joint, out.nodes.size(), what + "'s joint");
            skin.joints.push_back(joint);
        }
        // One matrix per joint in every case, as ModelPose walks both lists with one index. If the
        // file gives none they stay identity, which is glTF's default.
        skin.inverseBindMatrices.assign(skin.joints.size(), glm::mat4(1));
        if (source.inverseBindMatrices >= 0) {
            const AccessorView view = View(gltf, source.inverseBindMatrices, TINYGLTF_TYPE_MAT4, kFloat,
                                           what + "'s inverse bind matrices");
            // Surplus matrices are allowed and left unread; too few would send the copy below past
            // the checked elements.
            if (view.count < skin.joints.size()) {
                Refuse(what + " has fewer inverse bind matrices than joints");
            }
            for (size_t j = 0; j < skin.joints.size(); ++j) {
                // Both sides are sixteen floats, column by column, so whole matrices can be
                // copied. The stride still counts, since the matrices need not be packed.
                std::memcpy(glm::value_ptr(skin.inverseBindMatrices[j]), view.data + j * view.stride,
                            sizeof(glm::mat4));
            }
        }
    }
}

// A skinned mesh's vertices may only name joints its skin has.
void CheckJoints(const Model& out) {
    for (const ModelNode& node : out.nodes) {
        // Joint numbers mean something only through a skin, so a node lacking either mesh or skin
        // is passed over. A mesh used by several nodes is tested against each one's skin.
        if (node.mesh < 0 || node.skin < 0) {
            continue;
        }
        const size_t joints = out.skins[node.skin].joints.size();
        for (const ModelPrimitive& primitive : out.meshes[node.mesh].primitives) {
            for (const ModelVertex& vertex : primitive.vertices) {
                // All four joints are compared, whatever their weights, so a number out of range
                // is refused even at weight 0. With 20 joints, 19 passes and 20 does not.
                if (glm::any(glm::greaterThanEqual(glm::uvec4(vertex.joints), glm::uvec4(joints)))) {
                    Refuse("mesh " + Quoted(out.meshes[node.mesh].name) + " names a joint its skin " +
                           Quoted(out.skins[node.skin].name) + " does not have (it has " +
                           std::to_string(joints) + ")");
                }
            }
        }
    }
}

ChannelPath ReadPath(const std::string& path, const std::string& what) {
    if (path == "translation") {
        return ChannelPath::Translation;
    }
    if (path == "rotation") {
        return ChannelPath::Rotation;
    }
    if (path == "scale") {
        return ChannelPath::Scale;
    }
    // This includes glTF's "weights", which animates the morph targets that ReadPrimitive refuses.
    Refuse(what + ": animating " + Quoted(path) + " is not supported");
}

Interpolation ReadInterpolation(const std::string& interpolation, const std::string& what) {
    // LINEAR is glTF's default, so a missing name means the same.
    if (interpolation == "LINEAR" || interpolation.empty()) {
        return Interpolation::Linear;
    }
    if (interpolation == "STEP") {
        return Interpolation::Step;
    }
    // glTF's cubic splines store three values per key, where a channel here has one value for each
    // key time.
    Refuse(what + ": " + interpolation + " interpolation is not supported; export LINEAR or STEP keys");
}

ModelChannel ReadChannel(const tinygltf::Model& gltf, const tinygltf::Animation& animation,
                         const tinygltf::AnimationChannel& source, size_t nodes, const std::string& what) {
    ModelChannel channel;
    CheckIndex(source.target_node, nodes, what + "'s target");
    channel.node = source.target_node;
    channel.path = ReadPath(source.target_path, what);
    CheckIndex(source.sampler, animation.samplers.size(), what + "'s sampler");
    const tinygltf::AnimationSampler& sampler = animation.samplers[source.sampler];
    channel.interpolation = ReadInterpolation(sampler.interpolation, what);
    const AccessorView input = View(gltf, sampler.input, TINYGLTF_TYPE_SCALAR, kFloat, what + "'s key times");
    for (size_t i = 0; i < input.count; ++i) {
        channel.times.push_back(Load<float>(input.data + i * input.stride));
        // SampleChannel searches the times in order and divides by the gap between two keys, so
        // they must rise strictly; two equal times would divide by 0. The comparisons are negated
        // so that a time that is not a number is refused too.
        if (!(channel.times.back() >= 0) || (i > 0 && !(channel.times[i] > channel.times[i - 1]))) {
            Refuse(what + ": key times must rise from 0 or later");
        }
    }
    // Rotations have four components and may be stored as signed integers; translations and scales
    // have three and must be floats.
    const bool rotation = channel.path == ChannelPath::Rotation;
    const AccessorView output = View(
        gltf, sampler.output, rotation ? TINYGLTF_TYPE_VEC4 : TINYGLTF_TYPE_VEC3,
        rotation ? std::initializer_list<int>{TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_COMPONENT_TYPE_BYTE,
                                              TINYGLTF_COMPONENT_TYPE_SHORT}
                 : kFloat,
        what + "'s values");
    // One value per key, and at least one key: SampleChannel looks both lists up with the same
    // index, and ReadClips takes the last time of each channel.
    if (output.count != input.count || input.count == 0) {
        Refuse(what + " has " + std::to_string(output.count) + " values for " + std::to_string(input.count) +
               " keys");
    }
    // Values are vec4 for every path. For translations and scales Element fills three components
    // and the fourth stays 0.
    channel.values.resize(output.count, glm::vec4(0));
    for (size_t i = 0; i < output.count; ++i) {
        Element(output, i, glm::value_ptr(channel.values[i]));
        if (rotation) {
            // Brings every key to unit length, which slerp and the weighted blending in ModelPose
            // expect; rounded integer keys come in slightly off it.
            channel.values[i] = UnitRotation(channel.values[i], what);
        }
    }
    return channel;
}

void ReadClips(const tinygltf::Model& gltf, Model& out) {
    for (size_t a = 0; a < gltf.animations.size(); ++a) {
        const tinygltf::Animation& source = gltf.animations[a];
        ModelClip& clip = out.clips.emplace_back();
        clip.name = source.name;
        for (size_t c = 0; c < source.channels.size(); ++c) {
            clip.channels.push_back(
                ReadChannel(gltf, source, source.channels[c], out.nodes.size(),
                            Named("animation", gltf.animations, a) + " channel " + std::to_string(c)));
            // The clip lasts until the latest last key of its channels: channels ending at 1.5 and
            // 2 seconds make it 2. The shorter one holds its last value until then.
            clip.duration = std::max(clip.duration, clip.channels.back().times.back());
        }
    }
}

// Each node's box holds its meshes and those below it in its own space; the model's, its roots'.
void ComputeBounds(Model& out) {
    // Backwards through nodeOrder, so that children come before their parents and each child's box
    // is finished when its parent takes it in.
    for (auto index = out.nodeOrder.rbegin(); index != out.nodeOrder.rend(); ++index) {
        ModelNode& node = out.nodes[*index];
        const auto add = [&node](const Bounds& box) {
            // The first box is assigned and later ones widen it, so the box a node starts with
            // never counts. hasMeshes stays false for a node with no mesh in or below it, and its
            // parent then skips it.
            node.hasMeshes ? node.bounds.Encapsulate(box) : void(node.bounds = box);
            node.hasMeshes = true;
        };
        if (node.mesh >= 0) {
            for (const ModelPrimitive& primitive : out.meshes[node.mesh].primitives) {
                add(primitive.bounds);
            }
        }
        for (const int child : node.children) {
            const ModelNode& below = out.nodes[child];
            if (below.hasMeshes) {
                // The same order as NodePlacement::Matrix, from the node's rest placement: the
                // boxes hold for the rest pose, not for what a clip does to it.
                const glm::mat4 placement = glm::scale(
                    glm::translate(glm::mat4(1), below.translation) * glm::mat4_cast(below.rotation),
                    below.scale);
                add(below.bounds.Transformed(placement));
            }
        }
    }
    bool any = false;
    // Goes over the scene's roots and not all nodes without a parent, so nodes outside the chosen
    // scene do not widen the model's box. Each root's own placement is applied here, as its box is
    // in its own space.
    for (const int root : out.roots) {
        const ModelNode& node = out.nodes[root];
        if (node.hasMeshes) {
            const glm::mat4 placement = glm::scale(
                glm::translate(glm::mat4(1), node.translation) * glm::mat4_cast(node.rotation), node.scale);
            const Bounds box = node.bounds.Transformed(placement);
            any ? out.bounds.Encapsulate(box) : void(out.bounds = box);
            any = true;
        }
    }
}

// --- tinygltf's hooks -----------------------------------------------------------------------------------

// Images stay as the file stores them; DecodeImage decodes one when a front end wants it.
bool KeepEncoded(tinygltf::Image* image, int, std::string*, std::string*, int, int,
                 const unsigned char* bytes, int size, void*) {
    // Copied because the image has to outlast this call: ReadTextures reads the bytes after
    // parsing. Returning true tells tinygltf that the image loaded.
    image->image.assign(bytes, bytes + size);
    image->as_is = true;
    return true;
}

// A .glb holds what it needs: a buffer or image that names another file is not read, so a model cannot
// reach outside the data folder.
bool NoFile(const std::string&, void*) {
    return false;
}
std::string SamePath(const std::string& path, void*) {
    // Returns the path as it came, so nothing in it, such as a home folder or a variable, is
    // expanded.
    return path;
}
bool NoRead(std::vector<unsigned char>*, std::string* err, const std::string& path, void*) {
    // Appended, because tinygltf collects its errors in one string. The newline ends this one, so
    // that FirstLine can cut it out for the message.
    if (err) {
        *err += "\"" + path + "\" is another file; a .glb must hold its data\n";
    }
    return false;
}
bool NoWrite(std::string*, const std::string&, const std::vector<unsigned char>&, void*) {
    return false;
}

std::string FirstLine(const std::string& text) {
    const size_t end = text.find('\n');
    // Keeps a message to one line; text without a line break is returned whole.
    return end == std::string::npos ? text : text.substr(0, end);
}

void Parse(std::span<const uint8_t> bytes, tinygltf::Model& gltf) {
    tinygltf::TinyGLTF loader;
    // The hooks must be set before loading, as tinygltf calls them while it parses.
    loader.SetImageLoader(KeepEncoded, nullptr);
    loader.SetFsCallbacks({NoFile, SamePath, NoRead, NoWrite, nullptr});
    std::string error;
    std::string warning;
    if (!loader.LoadBinaryFromMemory(&gltf, &error, &warning, bytes.data(),
                                     static_cast<unsigned int>(bytes.size()))) {
        // tinygltf may fail with nothing in the error text, in which case the warning is shown.
        Refuse("not a glTF 2.0 binary file we can read (" + FirstLine(error.empty() ? warning : error) + ")");
    }
    for (const std::string& extension : gltf.extensionsRequired) {
        // The first required extension ends the read, so the message names that one. Extensions
        // the file merely uses do not stop it.
        Refuse("the file requires the extension " + extension + ", which is not supported");
    }
}

}  // namespace

Status Model::Read(std::span<const uint8_t> bytes, std::string name, ModelPtr& out) {
    // Filled in privately and handed over at the end, so after a refusal the caller's pointer is
    // as it was.
    auto model = std::make_shared<Model>();
    model->name = std::move(name);
    try {
        tinygltf::Model gltf;
        Parse(bytes, gltf);
        // The order matters from the nodes on: skins and clips check their targets against the
        // model's nodes, CheckJoints needs meshes, nodes and skins, and ComputeBounds needs the
        // primitives' boxes, the node order and the roots.
        ReadMaterials(gltf, *model);
        ReadTextures(gltf, *model);
        ReadMeshes(gltf, *model);
        ReadNodes(gltf, *model);
        ReadSkins(gltf, *model);
        CheckJoints(*model);
        ReadClips(gltf, *model);
        ComputeBounds(*model);
    } catch (const Refusal& refusal) {
        // Just faults in the file become a failed status; other exceptions, such as running out of
        // memory, pass through to the caller. The model's own name is used because the parameter
        // has been moved from.
        return Status::Fail(model->name + ": " + refusal.what());
    }
    out = std::move(model);
    return Status::Ok();
}

}  // namespace engine
