#include "engine/nav/nav_geometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <utility>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/physics/collider.h"
#include "engine/scene.h"

namespace engine {

namespace {

// Box corners are numbered by bits: 1 = +x, 2 = +y, 4 = +z. Two triangles per face, outward.
constexpr std::array<int, 36> kBoxTriangles = {
    1, 3, 7, 1, 7, 5,  // +x
    0, 4, 6, 0, 6, 2,  // -x
    2, 6, 7, 2, 7, 3,  // +y
    0, 1, 5, 0, 5, 4,  // -y
    4, 5, 7, 4, 7, 6,  // +z
    0, 2, 3, 0, 3, 1,  // -z
};

// A coarse round shape is enough: the mesh is rasterised at the cell size, and the agent radius erodes it.
constexpr int kRoundSegments = 8;
constexpr int kRingsPerHalf = 3;

// Appends a shape given in its own space, placed by `toWorld`; a mirroring placement flips the winding.
void AppendShape(std::span<const glm::vec3> points, std::span<const int> triangles, const glm::mat4& toWorld,
                 NavGeometry& out) {
    const int base = out.vertexCount();
    for (const glm::vec3& point : points) {
        const glm::vec3 world = glm::vec3(toWorld * glm::vec4(point, 1.0f));
        out.vertices.insert(out.vertices.end(), {world.x, world.y, world.z});
    }
    const bool mirrored = glm::determinant(glm::mat3(toWorld)) < 0;
    for (size_t i = 0; i < triangles.size(); i += 3) {
        const int b = triangles[i + 1] + base;
        const int c = triangles[i + 2] + base;
        out.triangles.insert(out.triangles.end(), {triangles[i] + base, mirrored ? c : b, mirrored ? b : c});
    }
}

void AppendBox(glm::vec3 size, const glm::mat4& toWorld, NavGeometry& out) {
    const glm::vec3 half = glm::abs(size) * 0.5f;
    std::array<glm::vec3, 8> corners;
    for (int i = 0; i < 8; ++i) {
        corners[i] = {i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z};
    }
    AppendShape(corners, kBoxTriangles, toWorld, out);
}

// A sphere split at its equator, the halves `halfLength` above and below the centre along y: a capsule,
// or a sphere when halfLength is 0.
void AppendRound(float radius, float halfLength, const glm::mat4& toWorld, NavGeometry& out) {
    std::vector<std::pair<float, float>> rings;  // (height, ring radius) from the top down
    for (int k = 1; k <= kRingsPerHalf; ++k) {
        const float angle = glm::half_pi<float>() * k / kRingsPerHalf;
        rings.emplace_back(halfLength + radius * std::cos(angle), radius * std::sin(angle));
    }
    for (int k = halfLength > 0 ? 0 : 1; k < kRingsPerHalf; ++k) {
        const float angle = glm::half_pi<float>() * k / kRingsPerHalf;
        rings.emplace_back(-halfLength - radius * std::sin(angle), radius * std::cos(angle));
    }
    std::vector<glm::vec3> points{{0, halfLength + radius, 0}};
    for (const auto& [y, ringRadius] : rings) {
        for (int j = 0; j < kRoundSegments; ++j) {
            const float angle = glm::two_pi<float>() * j / kRoundSegments;
            points.emplace_back(ringRadius * std::cos(angle), y, ringRadius * std::sin(angle));
        }
    }
    const int bottom = static_cast<int>(points.size());
    points.emplace_back(0, -halfLength - radius, 0);

    const auto at = [](int ring, int j) { return 1 + ring * kRoundSegments + j % kRoundSegments; };
    const int lastRing = static_cast<int>(rings.size()) - 1;
    std::vector<int> triangles;
    for (int j = 0; j < kRoundSegments; ++j) {
        triangles.insert(triangles.end(), {0, at(0, j + 1), at(0, j)});
        for (int ring = 0; ring < lastRing; ++ring) {
            triangles.insert(triangles.end(), {at(ring, j), at(ring, j + 1), at(ring + 1, j)});
            triangles.insert(triangles.end(), {at(ring, j + 1), at(ring + 1, j + 1), at(ring + 1, j)});
        }
        triangles.insert(triangles.end(), {at(lastRing, j), at(lastRing, j + 1), bottom});
    }
    AppendShape(points, triangles, toWorld, out);
}

// Turns the shape's own y axis onto the capsule's axis (0 = x, 1 = y, 2 = z).
glm::mat4 AxisRotation(int direction) {
    switch (direction) {
        case 0:
            return glm::rotate(glm::mat4(1), -glm::half_pi<float>(), glm::vec3(0, 0, 1));
        case 2:
            return glm::rotate(glm::mat4(1), glm::half_pi<float>(), glm::vec3(1, 0, 0));
        default:
            return glm::mat4(1);
    }
}

}  // namespace

void AddColliderSurface(const Collider& collider, NavGeometry& out) {
    const glm::mat4 toWorld =
        collider.node().localToWorldMatrix() * glm::translate(glm::mat4(1), collider.center);
    const float radius = std::abs(collider.radius);
    switch (collider.shape()) {
        case Collider::Shape::Box:
            AppendBox(collider.size, toWorld, out);
            break;
        case Collider::Shape::Sphere:
            AppendRound(radius, 0, toWorld, out);
            break;
        case Collider::Shape::Capsule:
            AppendRound(radius, std::max(0.0f, std::abs(collider.height) * 0.5f - radius),
                        toWorld * AxisRotation(collider.direction), out);
            break;
    }
}

void GatherNavGeometry(const Scene& scene, NavGeometry& out) {
    std::vector<Collider*> colliders;
    for (const auto& object : scene.objects()) {
        if (!object->navigationStatic() || !object->activeInHierarchy() || object->destroyRequested()) {
            continue;
        }
        colliders.clear();
        object->GetComponents(colliders);
        for (const Collider* collider : colliders) {
            if (collider->enabled() && !collider->isTrigger) {
                AddColliderSurface(*collider, out);
            }
        }
    }
}

}  // namespace engine
