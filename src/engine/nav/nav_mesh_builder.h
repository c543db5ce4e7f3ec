// Bakes collider triangles and off-mesh links into a single-tile Detour navigation mesh with Recast. Private
// to the navigation: Detour's types stay declared, not defined, here.
#pragma once

#include <memory>
#include <span>

#include <glm/glm.hpp>

#include "engine/nav/navigation.h"
#include "engine/status.h"

class dtNavMesh;

namespace engine {

struct NavGeometry;

// Area ids 0..14, each with its own polygon flag bit (1 << area) that area masks select; walkable ground
// is area 0. Off-mesh connections also carry kOffMeshLinkFlag, so that an agent can be kept off them.
inline constexpr int kAreaCount = 15;
inline constexpr int kWalkableArea = 0;
inline constexpr unsigned short kAreaFlags = (1 << kAreaCount) - 1;
inline constexpr unsigned short kOffMeshLinkFlag = 1 << kAreaCount;

// The polygon flags an area mask selects.
inline unsigned short AreaFlags(int mask) {
    return static_cast<unsigned short>(mask & kAreaFlags);
}

// A size or speed from scene data, where below 0 (or not a number) counts as 0.
inline float NonNegative(float value) {
    return value > 0 ? value : 0;
}

struct NavLinkInput {
    glm::vec3 start;
    glm::vec3 end;
    float radius;
    int area;
    bool biDirectional;
};

// Owns an object of the C libraries' own allocation, freed by their function.
template <class T, void (*Free)(T*)>
struct Freer {
    void operator()(T* p) const { Free(p); }
};
template <class T, void (*Free)(T*)>
using Owned = std::unique_ptr<T, Freer<T, Free>>;

struct NavMeshDeleter {
    void operator()(dtNavMesh* mesh) const;
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshDeleter>;

// Off-mesh connection i of the result carries user id i (the index into `links`). On failure `out` is
// untouched and the status says why.
Status BuildNavMesh(const NavGeometry& geometry, std::span<const NavLinkInput> links,
                    const NavBakeSettings& settings, NavMeshPtr& out);

}  // namespace engine
