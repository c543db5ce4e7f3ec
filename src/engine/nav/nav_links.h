// The off-mesh links of a bake: gathered from the scene's OffMeshLink components, and their ends as the
// baked mesh placed them. Private to the navigation: Detour's types stay declared, not defined, here.
#pragma once

#include <span>
#include <string>
#include <vector>

#include <glm/glm.hpp>

class dtNavMesh;

namespace engine {

class Log;
class Scene;
struct NavLinkInput;

// Where a link is entered and where it comes out.
struct NavLinkEnds {
    glm::vec3 start{0};
    glm::vec3 end{0};
};

// Appends the enabled links of the scene's active objects to `out`, with their objects' names in `owners`;
// a link without both nodes or with an area outside 0 to 14 is left out with an error line.
void GatherOffMeshLinks(const Scene& scene, Log& log, std::vector<NavLinkInput>& out,
                        std::vector<std::string>& owners);

// The crowd tells where an agent comes out of a link, not which link it took: these ends tell the rest.
class NavBakedLinks {
public:
    // Reads the links of `mesh`, baked from the links gathered with `owners`; each that does not reach the
    // mesh at both ends is named in a warning.
    void Read(const dtNavMesh& mesh, std::span<const std::string> owners, Log& log);
    bool empty() const { return links_.empty(); }
    // The link an agent at `position` has begun to cross to come out at `exit`: the nearest whose far end
    // is there (either way round a two-way link); from `position` itself when none is.
    NavLinkEnds Crossing(glm::vec3 exit, glm::vec3 position) const;

private:
    struct Link {
        NavLinkEnds ends;
        bool biDirectional;
    };
    std::vector<Link> links_;
};

}  // namespace engine
