/*
 * Bakes triangles and links in a chain of steps that each return a Status, the first failure
 * ending the bake. The settings and the grid they imply are checked first, since Recast sizes its
 * buffers from them. The rcConfig made there carries the sizes through Recast, which goes from
 * height field to regions, outlines, polygons and height detail. Detour then packs those polygons
 * and the links into one block of tile data, which the finished dtNavMesh owns. One BakeContext
 * accompanies the Recast steps so that a failure can quote Recast's own message.
 */
#include "engine/nav/nav_mesh_builder.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "engine/nav/nav_geometry.h"

namespace engine {

// Defined here, where Detour's header is included, so that holders of a NavMeshPtr need just the
// declaration of dtNavMesh. The tile data goes with the mesh, which was told to own it.
void NavMeshDeleter::operator()(dtNavMesh* mesh) const {
    dtFreeNavMesh(mesh);
}

namespace {

// Regions smaller than this are dropped (table tops, sills); ones below the merge area join a neighbour.
constexpr float kMinRegionArea = 2.0f;     // square metres
constexpr float kMergeRegionArea = 16.0f;  // square metres
// In metres, unlike the next value; MakeConfig turns it into cells.
constexpr float kMaxEdgeLength = 12.0f;
constexpr float kMaxSimplificationError = 1.3f;  // cells
constexpr float kDetailSampleCells = 6.0f;
// A single tile: larger grids cost memory out of proportion to a level.
constexpr long kMaxGridCells = 2048L * 2048L;
// Recast keeps distances to walls in a byte of half cells.
constexpr int kMaxRadiusCells = 127;
// How far from the origin the geometry may lie, in cells: a float holds 2^23 steps between powers of two,
// and a cell must span 16 of them. Where a float is coarser than a cell, Recast's clipping of a triangle to
// the cells overruns its buffers.
constexpr double kMaxReachCells = 1 << 19;

// Keeps the last error Recast reports, so that a failed step can say why.
class BakeContext : public rcContext {
public:
    // Logging must stay on: rcContext calls doLog only while it is enabled, and without it Fail
    // could name the step but give no reason.
    BakeContext() : rcContext(true) { enableTimer(false); }
    Status Fail(const std::string& step) const {
        return Status::Fail(step + " failed" + (lastError_.empty() ? "" : ": " + lastError_));
    }

protected:
    // Copies the text, because Recast formats it in a buffer that is gone once the log call
    // returns. Warnings and progress messages are dropped.
    void doLog(const rcLogCategory category, const char* message, const int length) override {
        if (category == RC_LOG_ERROR) {
            lastError_.assign(message, static_cast<size_t>(length));
        }
    }

private:
    std::string lastError_;
};

// Both objects are allocated on construction and either may be null when memory runs out;
// BuildPolyMeshes checks them before use. They must live until Detour has copied their arrays.
struct PolyMeshes {
    Owned<rcPolyMesh, rcFreePolyMesh> mesh{rcAllocPolyMesh()};
    Owned<rcPolyMeshDetail, rcFreePolyMeshDetail> detail{rcAllocPolyMeshDetail()};
};

// Needed beside the range checks because every ordered comparison with NaN is false: a NaN cell
// size would pass "cellSize <= 0" unnoticed.
bool Finite(const NavBakeSettings& s) {
    for (float value :
         {s.cellSize, s.cellHeight, s.agentRadius, s.agentHeight, s.agentMaxClimb, s.agentMaxSlope}) {
        if (!std::isfinite(value)) {
            return false;
        }
    }
    return true;
}

Status CheckSettings(const NavBakeSettings& s) {
    if (!Finite(s) || s.cellSize <= 0 || s.cellHeight <= 0 || s.agentHeight <= 0) {
        return Status::Fail("the cell size, cell height and agent height must be numbers above 0");
    }
    if (s.agentRadius < 0 || s.agentMaxClimb < 0 || s.agentMaxSlope < 0 || s.agentMaxSlope >= 90) {
        return Status::Fail(
            "the agent radius and climb must not be below 0, the slope must be 0 to 90 degrees");
    }
    // Recast counts the agent in whole cells of a height field whose spans are RC_SPAN_MAX_HEIGHT cells high.
    const double heightCells = std::max(s.agentHeight, s.agentMaxClimb) / static_cast<double>(s.cellHeight);
    // Compared as doubles before MakeConfig casts the counts to int, where an oversized value
    // would be undefined. The default agent is about 20 cells high and 2 in radius; 127 cells make
    // 254 half cells, which still fit a byte.
    if (!(heightCells <= RC_SPAN_MAX_HEIGHT &&
          s.agentRadius / static_cast<double>(s.cellSize) <= kMaxRadiusCells)) {
        return Status::Fail("the agent must be at most " + std::to_string(RC_SPAN_MAX_HEIGHT) +
                            " cells high and " + std::to_string(kMaxRadiusCells) + " cells in radius");
    }
    return Status::Ok();
}

// Areas in cells grow as the inverse square of a small cell size; past int they mean "every region".
int SaturatedCells(double cells) {
    // The comparison comes first because casting a double beyond int's range is undefined. Cells
    // of 0.00001 would give a minimum region of about 2e10 cells, which becomes the largest int.
    return cells < std::numeric_limits<int>::max() ? static_cast<int>(cells)
                                                   : std::numeric_limits<int>::max();
}

// Rounds to the nearest whole cell: a span of 0.3 cells counts as 0, one of 0.5 as 1. The
// subtraction is done in double so that huge bounds do not overflow.
double CellCount(float low, float high, float cell) {
    return std::floor((static_cast<double>(high) - low) / cell + 0.5);
}

std::string CountText(double count) {
    char text[32];
    // Prints whole numbers without the decimals std::to_string would add; a count too long for the
    // buffer is cut off, not written past its end.
    std::snprintf(text, sizeof text, "%.0f", count);
    return text;
}

// Converts the settings from metres to cells, then refuses grids Recast could not hold. The
// settings must have passed CheckSettings, since the cell sizes are divisors here.
Status MakeConfig(const NavGeometry& geometry, const NavBakeSettings& s, rcConfig& config) {
    config = {};
    config.cs = s.cellSize;
    config.ch = s.cellHeight;
    config.walkableSlopeAngle = s.agentMaxSlope;
    // Height and radius round up and climb rounds down, so the grid does not grant the agent more
    // than was set. With cells 0.1 high, a height of 1.85 becomes 19 cells and a climb of 0.45
    // becomes 4.
    config.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    config.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
    config.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    config.maxEdgeLen = SaturatedCells(kMaxEdgeLength / s.cellSize);
    config.maxSimplificationError = kMaxSimplificationError;
    // An area is divided by the area of one cell: cells of 0.25 give a minimum of 32 cells and a
    // merge limit of 256.
    config.minRegionArea = SaturatedCells(kMinRegionArea / (static_cast<double>(s.cellSize) * s.cellSize));
    config.mergeRegionArea =
        SaturatedCells(kMergeRegionArea / (static_cast<double>(s.cellSize) * s.cellSize));
    // Detour refuses polygons with more vertices than this, so Recast must be held to the same
    // limit.
    config.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    // The two detail values stay in world units, not cells: samples 1.2 apart at the default cell
    // size, with an error of up to one cell height.
    config.detailSampleDist = s.cellSize * kDetailSampleCells;
    config.detailSampleMaxError = s.cellHeight;
    // Reads the first vertex unconditionally, so the geometry must not be empty; BuildNavMesh
    // checks that beforehand.
    rcCalcBounds(geometry.vertices.data(), geometry.vertexCount(), config.bmin, config.bmax);
    // Counted in double, as Recast rounds them: geometry far from the origin or a tiny cell gives counts
    // that overflow int, and a wrapped width would reach Recast as an allocation near 2^64.
    const double width = CellCount(config.bmin[0], config.bmax[0], config.cs);
    const double height = CellCount(config.bmin[2], config.bmax[2], config.cs);
    // The product is what usually decides: 100 x 40000 cells pass, 3000 x 3000 do not. Written as
    // a negated "fits", so that a NaN count is refused too.
    if (!(width <= kMaxGridCells && height <= kMaxGridCells && width * height <= kMaxGridCells)) {
        return Status::Fail("the navigation-static colliders span " + CountText(width) + " x " +
                            CountText(height) + " cells, too many for a cell size of " +
                            std::to_string(s.cellSize));
    }
    // Recast writes the spans of a grid without columns or rows out of bounds: a floor of size 0, a thin
    // post or an object scaled flat needs at least one cell each way.
    if (width < 1 || height < 1) {
        return Status::Fail("the navigation-static colliders span " + CountText(width) + " x " +
                            CountText(height) + " cells, narrower than one cell of " +
                            std::to_string(s.cellSize));
    }
    if (const double rise = CellCount(config.bmin[1], config.bmax[1], config.ch);
        !(rise <= RC_SPAN_MAX_HEIGHT)) {
        return Status::Fail("the navigation-static colliders rise " + CountText(rise) +
                            " cells, more than the " + std::to_string(RC_SPAN_MAX_HEIGHT) +
                            " a height field holds at a cell height of " + std::to_string(s.cellHeight));
    }
    // The bounds may lie on either side of the origin, so the larger magnitude counts. With the
    // default cells the limit of 2^19 cells is about 104858 across and 52429 up.
    const double across = std::max({std::abs(config.bmin[0]), std::abs(config.bmax[0]),
                                    std::abs(config.bmin[2]), std::abs(config.bmax[2])});
    const double up = std::max(std::abs(config.bmin[1]), std::abs(config.bmax[1]));
    if (!(across <= kMaxReachCells * s.cellSize && up <= kMaxReachCells * s.cellHeight)) {
        return Status::Fail("the navigation-static colliders lie " + CountText(std::max(across, up)) +
                            " from the origin; cells of " + std::to_string(s.cellSize) + " x " +
                            std::to_string(s.cellHeight) + " need them within " +
                            CountText(kMaxReachCells * s.cellSize) + " across and " +
                            CountText(kMaxReachCells * s.cellHeight) + " up");
    }
    // These casts rely on the checks above, which leave both counts between 1 and kMaxGridCells.
    config.width = static_cast<int>(width);
    config.height = static_cast<int>(height);
    return Status::Ok();
}

// Voxelises the triangles and keeps the open spans an agent can stand in, with its radius eroded away.
Status BuildWalkableField(BakeContext& context, const NavGeometry& geometry, const rcConfig& config,
                          rcCompactHeightfield& out) {
    Owned<rcHeightfield, rcFreeHeightField> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&context, *solid, config.width, config.height, config.bmin,
                                       config.bmax, config.cs, config.ch)) {
        return context.Fail("creating the height field");
    }
    // Starts as unwalkable because the marking below writes just the triangles within the slope
    // limit. Steeper ones are still rasterised, so they stand as obstacles.
    std::vector<unsigned char> areas(static_cast<size_t>(geometry.triangleCount()), RC_NULL_AREA);
    rcMarkWalkableTriangles(&context, config.walkableSlopeAngle, geometry.vertices.data(),
                            geometry.vertexCount(), geometry.triangles.data(), geometry.triangleCount(),
                            areas.data());
    if (!rcRasterizeTriangles(&context, geometry.vertices.data(), geometry.vertexCount(),
                              geometry.triangles.data(), areas.data(), geometry.triangleCount(), *solid,
                              config.walkableClimb)) {
        return context.Fail("rasterising the colliders");
    }
    // This filter must come first: it makes low obstacles walkable again, and run after the ledge
    // filter it could bring back spans that one had removed.
    rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *solid);
    rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *solid);
    if (!rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb, *solid, out)) {
        return context.Fail("compacting the height field");
    }
    // Keeps the agent's centre a radius away from walls and drops, so that later steps can treat
    // the agent as a point.
    if (!rcErodeWalkableArea(&context, config.walkableRadius, out)) {
        return context.Fail("eroding by the agent radius");
    }
    return Status::Ok();
}

// The compact field lives until the end because the height detail samples it again after the
// polygons exist. It and the contours are freed on return; just `out` survives.
Status BuildPolyMeshes(BakeContext& context, const NavGeometry& geometry, const rcConfig& config,
                       PolyMeshes& out) {
    Owned<rcCompactHeightfield, rcFreeCompactHeightfield> field(rcAllocCompactHeightfield());
    Owned<rcContourSet, rcFreeContourSet> contours(rcAllocContourSet());
    if (!field || !contours || !out.mesh || !out.detail) {
        return Status::Fail("out of memory");
    }
    if (Status built = BuildWalkableField(context, geometry, config, *field); !built.ok()) {
        return built;
    }
    // The regions grow from the distances, so the distance field comes first. The border size is 0
    // because a single tile has no neighbours to overlap.
    if (!rcBuildDistanceField(&context, *field) ||
        !rcBuildRegions(&context, *field, 0, config.minRegionArea, config.mergeRegionArea)) {
        return context.Fail("partitioning the walkable area");
    }
    if (!rcBuildContours(&context, *field, config.maxSimplificationError, config.maxEdgeLen, *contours)) {
        return context.Fail("tracing the walkable area's outlines");
    }
    if (!rcBuildPolyMesh(&context, *contours, config.maxVertsPerPoly, *out.mesh)) {
        return context.Fail("building the polygons");
    }
    if (!rcBuildPolyMeshDetail(&context, *out.mesh, *field, config.detailSampleDist,
                               config.detailSampleMaxError, *out.detail)) {
        return context.Fail("building the height detail");
    }
    // Recast does not treat an empty result as an error, but Detour refuses one, and
    // CreateDetourMesh would then blame too many polygons.
    if (out.mesh->npolys == 0) {
        return Status::Fail("the navigation-static colliders have no surface an agent can stand on");
    }
    // Recast leaves the flags at 0, and a polygon without flags passes no Detour filter, so
    // queries would find nothing.
    for (int i = 0; i < out.mesh->npolys; ++i) {
        out.mesh->areas[i] = kWalkableArea;
        out.mesh->flags[i] = 1 << kWalkableArea;
    }
    return Status::Ok();
}

// The links as the parallel arrays Detour reads: entry i of each belongs to link i, with six
// floats per link in `vertices`. They must outlive the call that creates the tile data.
struct LinkArrays {
    std::vector<float> vertices;
    std::vector<float> radii;
    std::vector<unsigned short> flags;
    std::vector<unsigned char> areas;
    std::vector<unsigned char> directions;
    std::vector<unsigned int> ids;

    explicit LinkArrays(std::span<const NavLinkInput> links) {
        for (const NavLinkInput& link : links) {
            vertices.insert(vertices.end(),
                            {link.start.x, link.start.y, link.start.z, link.end.x, link.end.y, link.end.z});
            radii.push_back(link.radius);
            // The shift binds before the "or": area 3 gives 8 | 32768 = 32776. An area of 15 would
            // collide with the link flag, hence the limit of 14.
            flags.push_back(static_cast<unsigned short>(1 << link.area | kOffMeshLinkFlag));
            areas.push_back(static_cast<unsigned char>(link.area));
            directions.push_back(link.biDirectional ? DT_OFFMESH_CON_BIDIR : 0);
            // The size before the push is the link's own index, which ties a baked connection back
            // to its input.
            ids.push_back(static_cast<unsigned int>(ids.size()));
        }
    }
};

Status CreateDetourMesh(const PolyMeshes& polys, std::span<const NavLinkInput> links, const rcConfig& config,
                        const NavBakeSettings& settings, NavMeshPtr& out) {
    const rcPolyMesh& mesh = *polys.mesh;
    const rcPolyMeshDetail& detail = *polys.detail;
    const LinkArrays linkArrays(links);
    dtNavMeshCreateParams params = {};
    params.verts = mesh.verts;
    params.vertCount = mesh.nverts;
    params.polys = mesh.polys;
    params.polyAreas = mesh.areas;
    params.polyFlags = mesh.flags;
    params.polyCount = mesh.npolys;
    params.nvp = mesh.nvp;
    params.detailMeshes = detail.meshes;
    params.detailVerts = detail.verts;
    params.detailVertsCount = detail.nverts;
    params.detailTris = detail.tris;
    params.detailTriCount = detail.ntris;
    params.offMeshConVerts = linkArrays.vertices.data();
    params.offMeshConRad = linkArrays.radii.data();
    params.offMeshConFlags = linkArrays.flags.data();
    params.offMeshConAreas = linkArrays.areas.data();
    params.offMeshConDir = linkArrays.directions.data();
    params.offMeshConUserID = linkArrays.ids.data();
    params.offMeshConCount = static_cast<int>(links.size());
    // In world units, not the rounded cell counts of `config`. Detour also uses the climb as the
    // vertical reach when it attaches link ends to the ground.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentMaxClimb;
    // The polygon vertices are stored as cell steps from these bounds, so bounds and cell sizes
    // must be those the mesh was built with.
    rcVcopy(params.bmin, mesh.bmin);
    rcVcopy(params.bmax, mesh.bmax);
    params.cs = config.cs;
    params.ch = config.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        return Status::Fail("the walkable area has too many polygons for one navigation mesh tile");
    }
    NavMeshPtr navMesh(dtAllocNavMesh());
    // On success the mesh takes over `data` and frees it with the tile. Until then it belongs to
    // this function, which must free it on failure.
    if (!navMesh || dtStatusFailed(navMesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        return Status::Fail("out of memory");
    }
    // Assigned last, so an earlier mesh in `out` is released only once its replacement is
    // complete.
    out = std::move(navMesh);
    return Status::Ok();
}

}  // namespace

// The order of the checks matters: valid settings before MakeConfig divides by them, and at least
// one triangle before it takes the bounds.
Status BuildNavMesh(const NavGeometry& geometry, std::span<const NavLinkInput> links,
                    const NavBakeSettings& settings, NavMeshPtr& out) {
    if (Status valid = CheckSettings(settings); !valid.ok()) {
        return valid;
    }
    if (geometry.triangleCount() == 0) {
        return Status::Fail("there are no navigation-static colliders to bake from");
    }
    rcConfig config;
    if (Status valid = MakeConfig(geometry, settings, config); !valid.ok()) {
        return valid;
    }
    BakeContext context;
    PolyMeshes polys;
    if (Status built = BuildPolyMeshes(context, geometry, config, polys); !built.ok()) {
        return built;
    }
    return CreateDetourMesh(polys, links, config, settings, out);
}

}  // namespace engine
