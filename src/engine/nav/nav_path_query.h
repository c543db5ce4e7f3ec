// Path and point queries over the baked navigation mesh: nearest points, planned paths, the first off-mesh
// link on a way. Private to the navigation: Detour's types stay declared, not defined, here.
#pragma once

#include <array>
#include <memory>
#include <optional>

#include <glm/glm.hpp>

#include "engine/nav/nav_links.h"
#include "engine/nav/nav_mesh_path.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtPathCorridor;
class dtQueryFilter;
// Detour's polygon id as DetourNavMesh.h declares it; a Detour built with 64-bit ids makes this a conflicting
// declaration instead of a silent mismatch.
typedef unsigned int dtPolyRef;

namespace engine {

struct NavBakeSettings;

// A point of the mesh and the polygon it lies on.
struct NavMeshPoint {
    dtPolyRef polygon = 0;
    glm::vec3 position{0};
};

// Planning a path searches the mesh into buffers this object keeps, so that no query allocates: the
// queries that plan are not const, and one query object serves one caller at a time.
class NavPathQuery {
public:
    // Queries over `mesh` with the bake's settings; false when out of memory. Until then every query
    // finds nothing.
    bool Init(const dtNavMesh& mesh, const NavBakeSettings& settings);

    // The mesh point nearest `point` among the polygons `filter` lets through, within the box around it
    // that counts as on the mesh.
    std::optional<NavMeshPoint> Nearest(glm::vec3 point, const dtQueryFilter& filter) const;
    // The same over the areas of `areaMask`.
    std::optional<NavMeshPoint> Nearest(glm::vec3 point, int areaMask) const;
    // The nearest point of the mesh over the areas of `areaMask` within `maxDistance` of `point`.
    std::optional<glm::vec3> SamplePosition(glm::vec3 point, float maxDistance, int areaMask) const;

    // As Navigation::CalculatePath.
    bool CalculatePath(glm::vec3 from, glm::vec3 to, int areaMask, NavMeshPath& path);
    // The first off-mesh link on the way from `from` toward `to` over the areas of `areaMask`, entered at
    // its start.
    std::optional<NavLinkEnds> FirstLink(glm::vec3 from, glm::vec3 to, int areaMask);
    // Slides the end of a planned corridor to `goal`, which lies on the corridor's last polygon.
    void MoveCorridorEnd(dtPathCorridor& corridor, glm::vec3 goal, const dtQueryFilter& filter);

private:
    static constexpr int kMaxPathPolys = 256;

    struct QueryDeleter {
        void operator()(dtNavMeshQuery* query) const;
    };
    // The polygons from the one nearest `from` toward the one nearest `to`, in polys_, with the points on
    // the mesh nearest both; no polygons when either point is off the mesh.
    struct PolyPath {
        int count = 0;
        bool reachesEnd = false;  // its last polygon is the one nearest `to`
        glm::vec3 start{0};
        glm::vec3 end{0};
    };
    PolyPath FindPolyPath(glm::vec3 from, glm::vec3 to, const dtQueryFilter& filter);
    std::optional<NavMeshPoint> Nearest(glm::vec3 point, const float* extents,
                                        const dtQueryFilter& filter) const;
    // Whether a path's end point, on the mesh, stands for `to`: the mesh keeps an agent radius from walls.
    bool Reaches(glm::vec3 end, glm::vec3 to) const;

    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query_;
    float reachAcross_ = 0;  // the baked agent radius plus a cell
    float reachUpOrDown_ = 0;
    std::array<dtPolyRef, kMaxPathPolys> polys_{};
    std::array<float, 3 * kMaxPathPolys> straightPath_{};
};

}  // namespace engine
