/*
 * Owns a scene's baked mesh together with the path query, links and crowd that depend on it. Bake
 * runs from settings check through gathering and building to Parts::Install, the one place where
 * the four parts are exchanged. Path queries and the frame step are passed on to the part that
 * does the work, while Triangles reads Detour's tiles directly.
 */
#include "engine/nav/navigation.h"

#include <DetourNavMesh.h>

#include <span>
#include <string>
#include <utility>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "engine/nav/nav_crowd.h"
#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_links.h"
#include "engine/nav/nav_mesh_builder.h"
#include "engine/nav/nav_path_query.h"
#include "engine/scene.h"
#include "engine/world.h"

namespace engine {

// The crowd walks the mesh and uses the path query and the links, so it is declared after them: it goes
// first, and the path query before the mesh it searches.
struct Navigation::Parts {
    // The crowd is built once, around the members beside it, while the mesh is still null. Install
    // therefore assigns new contents to those members and keeps the crowd object.
    explicit Parts(Scene& scene) : crowd(scene, mesh, paths, links) {}

    // Puts a freshly baked mesh in place of the current one; out of memory changes nothing.
    Status Install(NavMeshPtr next, const NavBakeSettings& settings, std::span<const std::string> owners,
                   Log& log) {
        // Both steps that can run out of memory fill locals first, so an early return leaves the
        // members as they were.
        NavPathQuery nextPaths;
        if (!nextPaths.Init(*next, settings)) {
            return Status::Fail("out of memory");
        }
        NavCrowd::DetourCrowd nextCrowd = crowd.Prepare(*next, settings.crowd);
        if (!nextCrowd) {
            return Status::Fail("out of memory");
        }
        // From here on nothing returns early. The old crowd goes while its mesh and query still
        // exist, then the old query while its mesh does, and the mesh last.
        crowd.Replace(std::move(nextCrowd), settings.crowd);
        paths = std::move(nextPaths);
        mesh = std::move(next);
        links.Read(*mesh, owners, log);
        // Agents rejoin last, when the mesh, the path query and the links all belong to the new
        // bake.
        crowd.Rejoin();
        return Status::Ok();
    }

    NavMeshPtr mesh;
    NavPathQuery paths;
    NavBakedLinks links;
    NavCrowd crowd;
};

Navigation::Navigation(Scene& scene) : scene_(&scene), parts_(std::make_unique<Parts>(scene)) {}
Navigation::~Navigation() = default;

Status Navigation::Bake(const NavBakeSettings& settings) {
    // Bad crowd settings are refused before any work is spent on gathering or building.
    if (Status crowd = CheckCrowdSettings(settings.crowd); !crowd.ok()) {
        return crowd;
    }
    Log& log = scene_->world().log();
    NavGeometry geometry;
    GatherNavGeometry(*scene_, geometry);
    std::vector<NavLinkInput> links;
    std::vector<std::string> owners;
    GatherOffMeshLinks(*scene_, log, links, owners);
    NavMeshPtr mesh;
    // The result goes into a local, so a failed build returns with the installed mesh untouched.
    if (Status built = BuildNavMesh(geometry, links, settings, mesh); !built.ok()) {
        return built;
    }
    return parts_->Install(std::move(mesh), settings, owners, log);
}

bool Navigation::hasMesh() const {
    return parts_->mesh != nullptr;
}

bool Navigation::CalculatePath(glm::vec3 from, glm::vec3 to, int areaMask, NavMeshPath& path) {
    return parts_->paths.CalculatePath(from, to, areaMask, path);
}

std::optional<glm::vec3> Navigation::SamplePosition(glm::vec3 point, float maxDistance, int areaMask) const {
    return parts_->paths.SamplePosition(point, maxDistance, areaMask);
}

void Navigation::Triangles(std::vector<glm::vec3>& out) const {
    if (!parts_->mesh) {
        return;
    }
    const dtNavMesh& mesh = *parts_->mesh;
    for (int t = 0; t < mesh.getMaxTiles(); ++t) {
        const dtMeshTile* tile = mesh.getTile(t);
        // getMaxTiles counts slots, not tiles in use; a slot without a header holds no tile and is
        // skipped by the loop condition.
        for (int p = 0; tile && tile->header && p < tile->header->polyCount; ++p) {
            const dtPoly& poly = tile->polys[p];
            // An off-mesh connection is a link between two points and has no surface to draw.
            if (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) {
                continue;
            }
            // The detail triangles follow the floor's height; their corners index the polygon's own
            // vertices first, then the detail vertices.
            const dtPolyDetail& detail = tile->detailMeshes[p];
            for (int i = 0; i < detail.triCount; ++i) {
                // A detail triangle takes four bytes, three corner indices and one of edge flags:
                // with triBase 10 and i 2 its corners start at byte 48.
                const unsigned char* corners = &tile->detailTris[(detail.triBase + i) * 4];
                for (int k = 0; k < 3; ++k) {
                    const unsigned corner = corners[k];
                    // With vertCount 4 and vertBase 20, corner 3 is the polygon's own last vertex,
                    // while corner 5 is detail vertex 20 + 5 - 4 = 21, whose floats start at 63.
                    out.push_back(
                        corner < poly.vertCount
                            ? glm::make_vec3(&tile->verts[3 * poly.verts[corner]])
                            : glm::make_vec3(
                                  &tile->detailVerts[3 * (detail.vertBase + corner - poly.vertCount)]));
                }
            }
        }
    }
}

void Navigation::Step(float dt) {
    if (dt > 0) {
        parts_->crowd.Step(dt);
    }
}

NavCrowd& Navigation::crowd() {
    return parts_->crowd;
}

}  // namespace engine
