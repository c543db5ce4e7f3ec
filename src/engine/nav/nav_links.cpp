/*
 * Turns a scene's off-mesh links into input for the bake, then reads the baked connections back so
 * that a crossing can be matched to its link. Gathering fills two parallel lists, and reading uses
 * the owner names to report links that failed to attach. The baked ends are kept in `links_`,
 * which Crossing searches without touching the mesh again, so Read has to run after each bake.
 */
#include "engine/nav/nav_links.h"

#include <DetourNavMesh.h>

#include <limits>

#include <glm/gtc/type_ptr.hpp>

#include "engine/faults.h"
#include "engine/log.h"
#include "engine/math.h"
#include "engine/nav/nav_mesh_builder.h"
#include "engine/nav/off_mesh_link.h"
#include "engine/scene.h"

namespace engine {

namespace {

// Squared distance: points up to 0.001 units apart count as the same.
constexpr float kSamePointSq = 1e-6f;

// Whether both ends of a baked connection found a polygon to attach to (edge 0 is the start, 1 the end).
bool BothEndsAttached(const dtMeshTile& tile, const dtOffMeshConnection& connection) {
    bool ends[2] = {false, false};
    // Walks the polygon's linked list of links; the edge test also keeps the index inside `ends`.
    for (unsigned int i = tile.polys[connection.poly].firstLink; i != DT_NULL_LINK; i = tile.links[i].next) {
        if (tile.links[i].edge < 2) {
            ends[tile.links[i].edge] = true;
        }
    }
    return ends[0] && ends[1];
}

}  // namespace

void GatherOffMeshLinks(const Scene& scene, Log& log, std::vector<NavLinkInput>& out,
                        std::vector<std::string>& owners) {
    std::vector<OffMeshLink*> found;
    for (const auto& object : scene.objects()) {
        if (!object->activeInHierarchy() || object->destroyRequested()) {
            continue;
        }
        found.clear();
        object->GetComponents(found);
        for (const OffMeshLink* link : found) {
            if (!link->enabled()) {
                continue;
            }
            const Node* start = link->startTransform.get();
            const Node* end = link->endTransform.get();
            if (!start || !end) {
                log.Error(FaultLine(*link, "no start or end node; it is left out"));
            } else if (link->area < 0 || link->area >= kAreaCount) {
                log.Error(FaultLine(
                    *link, "area " + std::to_string(link->area) + " is not one of 0 to 14; it is left out"));
            } else {
                // Both lists grow together and skipped links enter neither, so index i names the
                // same link in each.
                out.push_back({start->position(), end->position(), NonNegative(link->radius), link->area,
                               link->biDirectional});
                owners.push_back(object->name());
            }
        }
    }
}

void NavBakedLinks::Read(const dtNavMesh& mesh, std::span<const std::string> owners, Log& log) {
    links_.clear();
    const dtMeshTile& tile = *mesh.getTile(0);
    // Indexed by `userId`, which must therefore be below `owners.size()`. A link with no
    // connection in the tile stays false and is warned about as well.
    std::vector<bool> attached(owners.size(), false);
    for (int i = 0; i < tile.header->offMeshConCount; ++i) {
        const dtOffMeshConnection& connection = tile.offMeshCons[i];
        const dtPoly& poly = tile.polys[connection.poly];
        // Detour moves these two vertices onto the mesh when it attaches the ends, so they can
        // differ from the node positions gathered.
        links_.push_back(
            {{glm::make_vec3(&tile.verts[3 * poly.verts[0]]), glm::make_vec3(&tile.verts[3 * poly.verts[1]])},
             (connection.flags & DT_OFFMESH_CON_BIDIR) != 0});
        attached[connection.userId] = BothEndsAttached(tile, connection);
    }
    for (size_t i = 0; i < owners.size(); ++i) {
        if (!attached[i]) {
            log.Warning(FaultLine("OffMeshLink", owners[i],
                                  "does not reach the navigation mesh at both ends; agents cannot use it"));
        }
    }
}

NavLinkEnds NavBakedLinks::Crossing(glm::vec3 exit, glm::vec3 position) const {
    // The answer when no link leads to `exit`: a straight hop from where the agent stood.
    NavLinkEnds best{position, exit};
    float bestDistance = std::numeric_limits<float>::infinity();
    const auto consider = [&](glm::vec3 entry, glm::vec3 out) {
        // Among links sharing an exit, the nearest entry wins: with entries 3 and 1 units away, 9
        // is taken first, then replaced by 1. A tie keeps the earlier link.
        if (SquaredDistance(out, exit) <= kSamePointSq && SquaredDistance(entry, position) < bestDistance) {
            bestDistance = SquaredDistance(entry, position);
            best = {entry, out};
        }
    };
    for (const Link& link : links_) {
        consider(link.ends.start, link.ends.end);
        if (link.biDirectional) {
            consider(link.ends.end, link.ends.start);
        }
    }
    return best;
}

}  // namespace engine
