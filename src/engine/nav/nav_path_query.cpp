/*
 * Answers questions about a finished mesh through one Detour query object: nearest points, planned
 * paths and the first link on the way. Path questions share FindPolyPath, which snaps both ends to
 * the mesh and leaves the polygons in a member buffer that the next search overwrites, so its
 * result must be used at once. Init comes first, and the mesh must outlive the query, which keeps
 * a pointer to it.
 */
#include "engine/nav/nav_path_query.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include <cmath>
#include <type_traits>

#include <glm/gtc/type_ptr.hpp>

#include "engine/math.h"
#include "engine/nav/nav_mesh_builder.h"
#include "engine/nav/navigation.h"

// Polygon ids are handed to Detour by pointer as dtPolyRef, so a Detour built with 64-bit
// references has to fail here.
static_assert(std::is_same_v<dtPolyRef, unsigned int>);

namespace engine {

namespace {

// How far a point may be from the mesh and still count as on it.
constexpr float kSearchExtents[3] = {2, 4, 2};
// Size of the search's node pool; when a search uses it up, Detour returns the way to the nearest
// polygon it found, which shows as a partial path.
constexpr int kMaxQueryNodes = 2048;

dtQueryFilter AreaFilter(int areaMask) {
    dtQueryFilter filter;
    // AreaFlags drops the link bit, so a link polygon passes by its area bit alone. A mask of -1
    // selects 32767, all 15 areas, and a mask of 0 accepts no polygon.
    filter.setIncludeFlags(AreaFlags(areaMask));
    return filter;
}

}  // namespace

void NavPathQuery::QueryDeleter::operator()(dtNavMeshQuery* query) const {
    dtFreeNavMeshQuery(query);
}

bool NavPathQuery::Init(const dtNavMesh& mesh, const NavBakeSettings& settings) {
    query_.reset(dtAllocNavMeshQuery());
    if (!query_ || dtStatusFailed(query_->init(&mesh, kMaxQueryNodes))) {
        // A null query marks the failure: Nearest then finds nothing, and with it the path
        // searches fail too.
        query_.reset();
        return false;
    }
    // The mesh stops about a radius short of walls, so a target beside one still counts as
    // reached: radius 0.5 and cell size 0.25 allow 0.75 across.
    reachAcross_ = settings.agentRadius + settings.cellSize;
    reachUpOrDown_ = settings.agentHeight;
    return true;
}

std::optional<NavMeshPoint> NavPathQuery::Nearest(glm::vec3 point, const float* extents,
                                                  const dtQueryFilter& filter) const {
    NavMeshPoint found;
    float nearest[3];
    if (!query_ ||
        dtStatusFailed(
            query_->findNearestPoly(glm::value_ptr(point), extents, &filter, &found.polygon, nearest)) ||
        !found.polygon) {
        return std::nullopt;
    }
    found.position = glm::make_vec3(nearest);
    return found;
}

std::optional<NavMeshPoint> NavPathQuery::Nearest(glm::vec3 point, const dtQueryFilter& filter) const {
    return Nearest(point, kSearchExtents, filter);
}

std::optional<NavMeshPoint> NavPathQuery::Nearest(glm::vec3 point, int areaMask) const {
    return Nearest(point, kSearchExtents, AreaFilter(areaMask));
}

std::optional<glm::vec3> NavPathQuery::SamplePosition(glm::vec3 point, float maxDistance,
                                                      int areaMask) const {
    // Written this way round, the test refuses NaN as well as negative distances; 0 is allowed.
    if (!(maxDistance >= 0)) {
        return std::nullopt;
    }
    const float extents[3] = {maxDistance, maxDistance, maxDistance};
    const std::optional<NavMeshPoint> nearest = Nearest(point, extents, AreaFilter(areaMask));
    // The search box reaches farther at its corners than the distance allows: with a limit of 2, a
    // point off by 1.5 in both x and z is in the box, but 4.5 exceeds 4.
    if (!nearest || SquaredDistance(nearest->position, point) > maxDistance * maxDistance) {
        return std::nullopt;
    }
    return nearest->position;
}

bool NavPathQuery::Reaches(glm::vec3 end, glm::vec3 to) const {
    const glm::vec2 apart(end.x - to.x, end.z - to.z);
    return glm::dot(apart, apart) <= reachAcross_ * reachAcross_ && std::abs(end.y - to.y) <= reachUpOrDown_;
}

NavPathQuery::PolyPath NavPathQuery::FindPolyPath(glm::vec3 from, glm::vec3 to, const dtQueryFilter& filter) {
    PolyPath path;
    const std::optional<NavMeshPoint> start = Nearest(from, filter);
    const std::optional<NavMeshPoint> end = start ? Nearest(to, filter) : std::nullopt;
    if (!end || dtStatusFailed(query_->findPath(start->polygon, end->polygon, glm::value_ptr(start->position),
                                                glm::value_ptr(end->position), &filter, polys_.data(),
                                                &path.count, kMaxPathPolys))) {
        // A failed search may have left a count behind, and callers take 0 as the sign of failure.
        path.count = 0;
        return path;
    }
    // When the target is cut off, Detour still succeeds with a path to the closest polygon it
    // could reach, so the last polygon has to be compared.
    path.reachesEnd = path.count > 0 && polys_[path.count - 1] == end->polygon;
    path.start = start->position;
    path.end = end->position;
    return path;
}

bool NavPathQuery::CalculatePath(glm::vec3 from, glm::vec3 to, int areaMask, NavMeshPath& path) {
    path.Clear();
    PolyPath polys = FindPolyPath(from, to, AreaFilter(areaMask));
    if (polys.count == 0) {
        return false;
    }
    if (!polys.reachesEnd) {
        // The wanted end lies on a polygon outside the path, so it is moved to the point of the
        // last polygon nearest to the target.
        query_->closestPointOnPoly(polys_[polys.count - 1], glm::value_ptr(to), glm::value_ptr(polys.end),
                                   nullptr);
    }
    int straightCount = 0;
    query_->findStraightPath(glm::value_ptr(polys.start), glm::value_ptr(polys.end), polys_.data(),
                             polys.count, straightPath_.data(), nullptr, nullptr, &straightCount,
                             kMaxPathPolys);
    for (int i = 0; i < straightCount; ++i) {
        path.corners.push_back(glm::make_vec3(&straightPath_[3 * i]));
    }
    // Complete needs both tests. A target 1.5 m beside the mesh is within the search box, but with
    // a reach of 0.75 its path is partial even though the last polygon was reached. Partial paths
    // return true as well.
    path.status = polys.reachesEnd && Reaches(polys.end, to) ? NavMeshPathStatus::PathComplete
                                                             : NavMeshPathStatus::PathPartial;
    return true;
}

std::optional<NavLinkEnds> NavPathQuery::FirstLink(glm::vec3 from, glm::vec3 to, int areaMask) {
    const PolyPath polys = FindPolyPath(from, to, AreaFilter(areaMask));
    const dtNavMesh* mesh = polys.count > 0 ? query_->getAttachedNavMesh() : nullptr;
    // Starts at 1 because the polygon before the link tells Detour which way it is crossed, and so
    // which end is the entry.
    for (int i = 1; i < polys.count; ++i) {
        unsigned short flags = 0;
        mesh->getPolyFlags(polys_[i], &flags);
        float entry[3];
        float exit[3];
        if ((flags & kOffMeshLinkFlag) &&
            dtStatusSucceed(mesh->getOffMeshConnectionPolyEndPoints(polys_[i - 1], polys_[i], entry, exit))) {
            return NavLinkEnds{glm::make_vec3(entry), glm::make_vec3(exit)};
        }
    }
    return std::nullopt;
}

void NavPathQuery::MoveCorridorEnd(dtPathCorridor& corridor, glm::vec3 goal, const dtQueryFilter& filter) {
    // Slides the target along the surface from where it is instead of planning anew, so it suits
    // short moves. The query must have been initialised.
    corridor.moveTargetPosition(glm::value_ptr(goal), query_.get(), &filter);
}

}  // namespace engine
