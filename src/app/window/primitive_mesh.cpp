/*
 * Builds the vertices and indices of the primitive shapes. Sphere, Capsule and Cylinder give a
 * profile from bottom to top, which Lathe revolves; the cube, plane and quad are put together from
 * flat faces by AddFace. Both ways end in AddQuad and keep the same winding, with cross(b - a, c -
 * a) pointing against the surface normal, so that one culling setting suits them all. Shape picks
 * the builder, BuildPrimitiveMesh adds the bounds, and BuildPrimitiveModel collects the meshes in
 * enum order.
 */
#include "app/window/primitive_mesh.h"

#include <array>

#include <glm/gtc/constants.hpp>

namespace app {

namespace {

constexpr int kSegments = 24;  // around the Y axis
constexpr int kArcSteps = 8;   // per quarter circle of a rounded profile

// One point of a profile revolved around the Y axis: its distance from the axis, its height, and the
// outward normal in the (radial, up) plane.
struct ProfilePoint {
    float radius;
    float y;
    glm::vec2 normal;
};

void AddQuad(engine::ModelPrimitive& mesh, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    mesh.indices.insert(mesh.indices.end(), {a, b, c, a, c, d});
}

// Revolves the profile (bottom to top) around Y; consecutive points form rings joined by quads.
engine::ModelPrimitive Lathe(const std::vector<ProfilePoint>& profile) {
    engine::ModelPrimitive mesh;
    for (size_t row = 0; row < profile.size(); ++row) {
        const ProfilePoint& point = profile[row];
        // A ring has 25 vertices for 24 segments: the last lies on the first but has u = 1 instead
        // of 0, or the texture would run backwards across the last segment.
        for (int column = 0; column <= kSegments; ++column) {
            const float angle = glm::two_pi<float>() * column / kSegments;
            const glm::vec2 around{std::cos(angle), std::sin(angle)};
            engine::ModelVertex& vertex = mesh.vertices.emplace_back();
            vertex.position = {point.radius * around.x, point.y, point.radius * around.y};
            vertex.normal = glm::normalize(
                glm::vec3{point.normal.x * around.x, point.normal.y, point.normal.x * around.y});
            vertex.tangent = {-around.y, 0, around.x, 1};
            // v goes by row, not by height: the capsule's straight side is one of 17 steps and
            // gets 1/17 of the texture. Dividing by size - 1 needs a profile of at least two
            // points.
            vertex.uv = {static_cast<float>(column) / kSegments,
                         static_cast<float>(row) / static_cast<float>(profile.size() - 1)};
        }
    }
    const uint32_t ring = kSegments + 1;
    for (uint32_t row = 0; row + 1 < profile.size(); ++row) {
        for (uint32_t column = 0; column < kSegments; ++column) {
            // With rings of 25, row 1 and column 2 give low = 27 and the quad 27, 28, 53, 52.
            const uint32_t low = row * ring + column;
            AddQuad(mesh, low, low + 1, low + ring + 1, low + ring);
        }
    }
    return mesh;
}

// A quarter circle of radius r centred at height `centreY`, from the side (0) towards a pole (±1).
void AddArc(std::vector<ProfilePoint>& profile, float r, float centreY, float pole, bool towardsPole) {
    for (int step = 0; step <= kArcSteps; ++step) {
        // Counting down starts the arc at the pole and ends it at the side, which keeps a lower
        // half in the bottom-to-top order Lathe expects.
        const int i = towardsPole ? step : kArcSteps - step;
        const float angle = glm::half_pi<float>() * i / kArcSteps;
        const glm::vec2 normal{std::cos(angle), pole * std::sin(angle)};
        profile.push_back({r * normal.x, centreY + r * normal.y, normal});
    }
}

engine::ModelPrimitive Sphere() {
    std::vector<ProfilePoint> profile;
    // Both arcs include the equator with the same radius and normal, so the quads Lathe puts
    // between those two rings have no area.
    AddArc(profile, 0.5f, 0, -1, false);
    AddArc(profile, 0.5f, 0, 1, true);
    return Lathe(profile);
}

engine::ModelPrimitive Capsule() {
    std::vector<ProfilePoint> profile;
    // With the arcs centred at -0.5 and 0.5 the heights run from -1 to 1, and the quads between
    // the two equator rings become the straight side.
    AddArc(profile, 0.5f, -0.5f, -1, false);
    AddArc(profile, 0.5f, 0.5f, 1, true);
    return Lathe(profile);
}

engine::ModelPrimitive Cylinder() {
    // The rims are doubled so that the caps stay flat-lit and the side smooth.
    return Lathe({{0, -1, {0, -1}},
                  {0.5f, -1, {0, -1}},
                  {0.5f, -1, {1, 0}},
                  {0.5f, 1, {1, 0}},
                  {0.5f, 1, {0, 1}},
                  {0, 1, {0, 1}}});
}

// A flat square of `size` facing `normal`, centred at normal × offset.
void AddFace(engine::ModelPrimitive& mesh, glm::vec3 normal, glm::vec3 u, glm::vec3 v, float offset,
             float size) {
    // Indices count from the start of the whole mesh, so this is read before the corners are
    // added: 20 for the cube's sixth face.
    const uint32_t first = static_cast<uint32_t>(mesh.vertices.size());
    const glm::vec3 centre = normal * offset;
    const std::array<glm::vec2, 4> corners{{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}};
    for (const glm::vec2 corner : corners) {
        engine::ModelVertex& vertex = mesh.vertices.emplace_back();
        vertex.position = centre + (u * corner.x + v * corner.y) * size;
        vertex.normal = normal;
        vertex.tangent = glm::vec4(u, 1);
        vertex.uv = corner + 0.5f;
    }
    AddQuad(mesh, first, first + 1, first + 2, first + 3);
}

engine::ModelPrimitive Cube() {
    engine::ModelPrimitive mesh;
    const glm::vec3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
    // In each call cross(u, v) is the opposite of the normal, here z × y = -x; swapping u and v
    // would turn the face's winding over.
    AddFace(mesh, x, z, y, 0.5f, 1);
    AddFace(mesh, -x, -z, y, 0.5f, 1);
    AddFace(mesh, y, x, z, 0.5f, 1);
    AddFace(mesh, -y, x, -z, 0.5f, 1);
    AddFace(mesh, z, -x, y, 0.5f, 1);
    AddFace(mesh, -z, x, y, 0.5f, 1);
    return mesh;
}

engine::ModelPrimitive Flat(glm::vec3 normal, glm::vec3 u, glm::vec3 v, float size) {
    engine::ModelPrimitive mesh;
    AddFace(mesh, normal, u, v, 0, size);
    return mesh;
}

engine::ModelPrimitive Shape(engine::PrimitiveType type) {
    switch (type) {
        case engine::PrimitiveType::Sphere:
            return Sphere();
        case engine::PrimitiveType::Capsule:
            return Capsule();
        case engine::PrimitiveType::Cylinder:
            return Cylinder();
        case engine::PrimitiveType::Plane:
            return Flat({0, 1, 0}, {1, 0, 0}, {0, 0, 1}, 10);
        case engine::PrimitiveType::Quad:
            return Flat({0, 0, -1}, {1, 0, 0}, {0, 1, 0}, 1);
        case engine::PrimitiveType::Cube:
            break;
    }
    return Cube();
}

}  // namespace

engine::ModelPrimitive BuildPrimitiveMesh(engine::PrimitiveType type) {
    engine::ModelPrimitive mesh = Shape(type);
    // The bounds come from the engine and not from the vertices, so a size changed here has to
    // agree with them.
    mesh.bounds = engine::PrimitiveBounds(type);
    return mesh;
}

std::shared_ptr<const engine::Model> BuildPrimitiveModel() {
    auto model = std::make_shared<engine::Model>();
    model->name = "primitives";
    // The enum value becomes the mesh index, so the order matters; a kind numbered after Quad
    // would get no mesh.
    for (int type = 0; type <= static_cast<int>(engine::PrimitiveType::Quad); ++type) {
        model->meshes.push_back(
            {"primitive", {BuildPrimitiveMesh(static_cast<engine::PrimitiveType>(type))}});
    }
    return model;
}

}  // namespace app
