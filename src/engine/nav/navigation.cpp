#include "engine/nav/navigation.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "engine/math.h"
#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_builder.h"
#include "engine/nav/off_mesh_link.h"
#include "engine/scene.h"
#include "engine/world.h"

namespace engine {

namespace {

// How far a point may be from the mesh and still count as on it.
constexpr float kSearchExtents[3] = {2, 4, 2};
constexpr int kMaxPathPolys = 256;
constexpr int kMaxQueryNodes = 2048;
constexpr int kInitialCrowdCapacity = 32;
// Sizes the crowd's neighbour grid; agents may be larger, they are only found a little later.
constexpr float kCrowdAgentRadius = 1.0f;
constexpr float kMinQueryRadius = 0.1f;
constexpr float kMovedSq = 1e-6f;       // a node further than 1 mm from where it was left was moved
constexpr float kSameTargetSq = 1e-4f;  // a destination within 1 cm of the current one changes nothing
constexpr float kSamePointSq = 1e-6f;
// The crowd slows down toward a path's end without ever quite reaching it: this near counts as there.
constexpr float kArrivalDistance = 0.05f;
constexpr float kTurnSpeedSq = 1e-4f;
// Each refinement pass of the avoidance sampling halves its step; past a few the steps are too small to
// matter.
constexpr int kMaxAvoidanceDepth = 8;

glm::vec3 ToVec(const float* v) {
    return {v[0], v[1], v[2]};
}
unsigned short AreaFlags(int mask) {
    return static_cast<unsigned short>(mask & kAreaFlags);
}
float NonNegative(float value) {
    return value > 0 ? value : 0;
}

bool IsPending(unsigned char targetState) {
    return targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

// Length of the crowd agent's way to the end of what it knows of its path.
float CornerDistance(const dtCrowdAgent& agent) {
    glm::vec3 from = ToVec(agent.npos);
    if (agent.ncorners == 0) {
        return glm::distance(from, ToVec(agent.corridor.getTarget()));
    }
    float total = 0;
    for (int i = 0; i < agent.ncorners; ++i) {
        const glm::vec3 corner = ToVec(&agent.cornerVerts[3 * i]);
        total += glm::distance(from, corner);
        from = corner;
    }
    return total;
}

// Turns the node about the vertical toward the direction of `velocity`, by at most `maxDegrees`.
void TurnToward(Node& node, glm::vec3 velocity, float maxDegrees) {
    if (velocity.x * velocity.x + velocity.z * velocity.z < kTurnSpeedSq) {
        return;
    }
    node.SetRotation(TurnAboutVerticalToward(node.rotation(), node.forward(), velocity, maxDegrees));
}

using QueryPtr = Owned<dtNavMeshQuery, dtFreeNavMeshQuery>;
using CrowdPtr = Owned<dtCrowd, dtFreeCrowd>;

CrowdPtr MakeCrowd(int capacity, dtNavMesh* mesh, const NavCrowdSettings& settings) {
    CrowdPtr crowd(dtAllocCrowd());
    if (!crowd || !crowd->init(capacity, kCrowdAgentRadius, mesh)) {
        return nullptr;
    }
    dtObstacleAvoidanceParams avoidance = *crowd->getObstacleAvoidanceParams(0);
    avoidance.velBias = 0.5f;
    avoidance.adaptiveDivs = static_cast<unsigned char>(settings.avoidanceDivisions);
    avoidance.adaptiveRings = static_cast<unsigned char>(settings.avoidanceRings);
    avoidance.adaptiveDepth = static_cast<unsigned char>(settings.avoidanceDepth);
    crowd->setObstacleAvoidanceParams(0, &avoidance);
    return crowd;
}

// Whether both ends of a baked connection found a polygon to attach to (edge 0 is the start, 1 the end).
bool BothEndsAttached(const dtMeshTile& tile, const dtOffMeshConnection& connection) {
    bool ends[2] = {false, false};
    for (unsigned int i = tile.polys[connection.poly].firstLink; i != DT_NULL_LINK; i = tile.links[i].next) {
        if (tile.links[i].edge < 2) {
            ends[tile.links[i].edge] = true;
        }
    }
    return ends[0] && ends[1];
}

struct BakedLink {
    glm::vec3 start;
    glm::vec3 end;
    bool biDirectional;
};

}  // namespace

Status CheckCrowdSettings(const NavCrowdSettings& s) {
    if (!(s.collisionQueryRange > 0 && std::isfinite(s.collisionQueryRange) && s.pathOptimizationRange > 0 &&
          std::isfinite(s.pathOptimizationRange))) {
        return Status::Fail(
            "the crowd's collision query and path optimisation ranges must be numbers above 0");
    }
    if (s.avoidanceDivisions < 1 || s.avoidanceDivisions > DT_MAX_PATTERN_DIVS || s.avoidanceRings < 1 ||
        s.avoidanceRings > DT_MAX_PATTERN_RINGS || s.avoidanceDepth < 1 ||
        s.avoidanceDepth > kMaxAvoidanceDepth) {
        return Status::Fail("the crowd's avoidance divisions must be 1 to " +
                            std::to_string(DT_MAX_PATTERN_DIVS) + ", its rings 1 to " +
                            std::to_string(DT_MAX_PATTERN_RINGS) + " and its depth 1 to " +
                            std::to_string(kMaxAvoidanceDepth));
    }
    return Status::Ok();
}

struct Navigation::Impl {
    explicit Impl(Scene& scene) : scene(scene) {}

    Scene& scene;
    NavMeshPtr mesh;
    QueryPtr query;
    CrowdPtr crowd;
    int crowdCapacity = 0;
    NavBakeSettings settings;
    std::vector<BakedLink> links;           // as attached to the mesh
    std::vector<Ref<NavMeshAgent>> agents;  // every enabled agent, on the mesh or not
    // Crowd slots whose agent left while the crowd carried it across a link (see RemoveFromCrowd).
    std::vector<int> draining;
    // Crowd filters are shared by the agents with the same area mask and link use: (include, exclude) flags.
    std::array<std::pair<unsigned short, unsigned short>, DT_CROWD_MAX_QUERY_FILTER_TYPE> filterFlags{};
    int filterCount = 0;
    // Path query buffers, reused.
    dtQueryFilter pathFilter;
    std::array<dtPolyRef, kMaxPathPolys> pathPolys{};
    std::array<float, 3 * kMaxPathPolys> straightPath{};

    Log& log() const { return scene.world().log(); }

    bool FindNearest(glm::vec3 point, const float* extents, const dtQueryFilter& filter, dtPolyRef& ref,
                     glm::vec3& nearest) const {
        float found[3];
        ref = 0;
        if (!query ||
            dtStatusFailed(query->findNearestPoly(glm::value_ptr(point), extents, &filter, &ref, found)) ||
            !ref) {
            return false;
        }
        nearest = ToVec(found);
        return true;
    }

    // ---- Bake

    void GatherLinks(std::vector<NavLinkInput>& out, std::vector<std::string>& owners) const {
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
                    log().Error("OffMeshLink on '" + object->name() +
                                "' has no start or end node; it is left out");
                } else if (link->area < 0 || link->area >= kAreaCount) {
                    log().Error("OffMeshLink on '" + object->name() + "' has area " +
                                std::to_string(link->area) + "; areas are 0 to 14; it is left out");
                } else {
                    out.push_back({start->position(), end->position(), NonNegative(link->radius), link->area,
                                   link->biDirectional});
                    owners.push_back(object->name());
                }
            }
        }
    }

    Status Install(NavMeshPtr next, const NavBakeSettings& nextSettings,
                   const std::vector<std::string>& owners) {
        QueryPtr nextQuery(dtAllocNavMeshQuery());
        if (!nextQuery || dtStatusFailed(nextQuery->init(next.get(), kMaxQueryNodes))) {
            return Status::Fail("out of memory");
        }
        const int capacity = std::max(kInitialCrowdCapacity, 2 * static_cast<int>(agents.size()));
        CrowdPtr nextCrowd = MakeCrowd(capacity, next.get(), nextSettings.crowd);
        if (!nextCrowd) {
            return Status::Fail("out of memory");
        }
        const std::vector<glm::vec3> resume = ResumePositions();
        crowd = std::move(nextCrowd);  // the old crowd and query go before the mesh they use
        query = std::move(nextQuery);
        mesh = std::move(next);
        settings = nextSettings;
        ReadLinks(owners);
        Rejoin(resume, capacity);
        return Status::Ok();
    }

    // Keeps the links' ends as the mesh placed them, on its surface: the crowd tells where an agent lands,
    // not which link it took.
    void ReadLinks(const std::vector<std::string>& owners) {
        links.clear();
        const dtMeshTile& tile = *static_cast<const dtNavMesh&>(*mesh).getTile(0);
        std::vector<bool> attached(owners.size(), false);
        for (int i = 0; i < tile.header->offMeshConCount; ++i) {
            const dtOffMeshConnection& connection = tile.offMeshCons[i];
            const dtPoly& poly = tile.polys[connection.poly];
            links.push_back({ToVec(&tile.verts[3 * poly.verts[0]]), ToVec(&tile.verts[3 * poly.verts[1]]),
                             (connection.flags & DT_OFFMESH_CON_BIDIR) != 0});
            attached[connection.userId] = BothEndsAttached(tile, connection);
        }
        for (size_t i = 0; i < owners.size(); ++i) {
            if (!attached[i]) {
                log().Warning("OffMeshLink on '" + owners[i] +
                              "' does not reach the navigation mesh at both ends; agents cannot use it");
            }
        }
    }

    // ---- Paths

    const dtQueryFilter& PathFilter(int areaMask) {
        pathFilter.setIncludeFlags(AreaFlags(areaMask));
        return pathFilter;
    }

    // Whether the path's end point, on the mesh, stands for `to`: the mesh keeps an agent radius from walls.
    bool Reaches(glm::vec3 end, glm::vec3 to) const {
        const float reach = settings.agentRadius + settings.cellSize;
        const glm::vec2 apart(end.x - to.x, end.z - to.z);
        return glm::dot(apart, apart) <= reach * reach && std::abs(end.y - to.y) <= settings.agentHeight;
    }

    // The polygons from the one nearest `from` toward the one nearest `to` into pathPolys, with the points
    // on the mesh nearest both; 0 when either point is off the mesh.
    struct PolyPath {
        int count = 0;
        bool reachesEnd = false;  // its last polygon is the one nearest `to`
        glm::vec3 start{0};
        glm::vec3 end{0};
    };
    PolyPath FindPolyPath(glm::vec3 from, glm::vec3 to, const dtQueryFilter& filter) {
        PolyPath path;
        dtPolyRef startRef = 0;
        dtPolyRef endRef = 0;
        if (!FindNearest(from, kSearchExtents, filter, startRef, path.start) ||
            !FindNearest(to, kSearchExtents, filter, endRef, path.end) ||
            dtStatusFailed(query->findPath(startRef, endRef, glm::value_ptr(path.start),
                                           glm::value_ptr(path.end), &filter, pathPolys.data(), &path.count,
                                           kMaxPathPolys))) {
            path.count = 0;
        }
        path.reachesEnd = path.count > 0 && pathPolys[path.count - 1] == endRef;
        return path;
    }

    bool CalculatePath(glm::vec3 from, glm::vec3 to, int areaMask, NavMeshPath& path) {
        path.Clear();
        PolyPath polys = FindPolyPath(from, to, PathFilter(areaMask));
        if (polys.count == 0) {
            return false;
        }
        if (!polys.reachesEnd) {
            query->closestPointOnPoly(pathPolys[polys.count - 1], glm::value_ptr(to),
                                      glm::value_ptr(polys.end), nullptr);
        }
        int straightCount = 0;
        query->findStraightPath(glm::value_ptr(polys.start), glm::value_ptr(polys.end), pathPolys.data(),
                                polys.count, straightPath.data(), nullptr, nullptr, &straightCount,
                                kMaxPathPolys);
        for (int i = 0; i < straightCount; ++i) {
            path.corners.push_back(ToVec(&straightPath[3 * i]));
        }
        path.status = polys.reachesEnd && Reaches(polys.end, to) ? NavMeshPathStatus::PathComplete
                                                                 : NavMeshPathStatus::PathPartial;
        return true;
    }

    // ---- Crowd membership

    glm::vec3 Foot(const NavMeshAgent& agent) const {
        return agent.node().position() - kUp * agent.baseOffset;
    }
    glm::vec3 Position(const NavMeshAgent& agent) const {
        return agent.crowdIndex_ >= 0 ? agent.position_ : Foot(agent);
    }

    std::vector<glm::vec3> ResumePositions() const {
        std::vector<glm::vec3> positions;
        for (const Ref<NavMeshAgent>& agent : agents) {
            positions.push_back(Position(*agent));
        }
        return positions;
    }

    // Every agent joins the (new) crowd where it stood and takes up its destination again.
    void Rejoin(const std::vector<glm::vec3>& positions, int capacity) {
        crowdCapacity = capacity;
        draining.clear();
        filterFlags[0] = {kAreaFlags, 0};
        filterCount = 1;
        for (size_t i = 0; i < agents.size(); ++i) {
            agents[i]->crowdIndex_ = -1;
            Place(*agents[i], positions[i]);
        }
    }

    bool Grow() {
        CrowdPtr bigger = MakeCrowd(2 * crowdCapacity, mesh.get(), settings.crowd);
        if (!bigger) {
            log().Error("Out of memory for more navigation agents");
            return false;
        }
        const std::vector<glm::vec3> resume = ResumePositions();
        crowd = std::move(bigger);
        Rejoin(resume, 2 * crowdCapacity);
        return true;
    }

    // An agent that waits at links gets a crowd filter without them: the crowd would cross them on its own.
    int FilterSlot(int areaMask, bool autoTraverse) {
        const std::pair<unsigned short, unsigned short> flags{AreaFlags(areaMask),
                                                              autoTraverse ? 0 : kOffMeshLinkFlag};
        for (int i = 0; i < filterCount; ++i) {
            if (filterFlags[i] == flags) {
                return i;
            }
        }
        if (filterCount == DT_CROWD_MAX_QUERY_FILTER_TYPE) {
            log().Error(
                "Navigation agents use more than 16 different area masks (those that wait at links "
                "counted apart); the others walk every area");
            return 0;
        }
        dtQueryFilter& filter = *crowd->getEditableFilter(filterCount);
        filter.setIncludeFlags(flags.first);
        filter.setExcludeFlags(flags.second);
        filterFlags[filterCount] = flags;
        return filterCount++;
    }

    static NavMeshAgent::CrowdSettings SettingsOf(const NavMeshAgent& agent) {
        return {NonNegative(agent.speed),
                NonNegative(agent.acceleration),
                NonNegative(agent.radius),
                std::max(agent.height, 0.01f),
                agent.areaMask,
                agent.autoTraverseOffMeshLink};
    }

    dtCrowdAgentParams MakeParams(const NavMeshAgent::CrowdSettings& s) {
        dtCrowdAgentParams params = {};
        params.radius = s.radius;
        params.height = s.height;
        params.maxAcceleration = s.acceleration;
        params.maxSpeed = s.speed;
        const NavCrowdSettings& steering = settings.crowd;
        const float queryRadius = std::max(s.radius, kMinQueryRadius);
        params.collisionQueryRange = queryRadius * steering.collisionQueryRange;
        params.pathOptimizationRange = queryRadius * steering.pathOptimizationRange;
        params.separationWeight = 2;
        params.updateFlags =
            static_cast<unsigned char>(DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_SEPARATION |
                                       (steering.optimizeVisibility ? DT_CROWD_OPTIMIZE_VIS : 0) |
                                       (steering.optimizeTopology ? DT_CROWD_OPTIMIZE_TOPO : 0) |
                                       (steering.obstacleAvoidance ? DT_CROWD_OBSTACLE_AVOIDANCE : 0));
        params.obstacleAvoidanceType = 0;
        params.queryFilterType = static_cast<unsigned char>(FilterSlot(s.areaMask, s.autoTraverse));
        return params;
    }

    // DetourCrowd goes on carrying a slot across its link after the agent is removed, and would carry the
    // slot's next agent along: such a slot drains, taken by a point-sized stand-in, until the crossing ends.
    void RemoveFromCrowd(NavMeshAgent& agent) {
        const int index = agent.crowdIndex_;
        if (index < 0) {
            return;
        }
        agent.crowdIndex_ = -1;
        if (crowd->getAgent(index)->state != DT_CROWDAGENT_STATE_OFFMESH) {
            crowd->removeAgent(index);
            return;
        }
        dtCrowdAgentParams params = crowd->getAgent(index)->params;
        params.radius = 0;
        params.separationWeight = 0;
        crowd->updateAgentParameters(index, &params);
        crowd->resetMoveTarget(index);
        draining.push_back(index);
    }

    void FreeDrainedSlots() {
        std::erase_if(draining, [this](int index) {
            if (crowd->getAgent(index)->state == DT_CROWDAGENT_STATE_OFFMESH) {
                return false;
            }
            crowd->removeAgent(index);
            return true;
        });
    }

    // (Re)adds the agent at the mesh point nearest `position`; false when there is none.
    bool AddToCrowd(NavMeshAgent& agent, glm::vec3 position) {
        RemoveFromCrowd(agent);
        const NavMeshAgent::CrowdSettings settings = SettingsOf(agent);
        const dtCrowdAgentParams params = MakeParams(settings);
        dtPolyRef ref = 0;
        glm::vec3 nearest;
        if (!FindNearest(position, kSearchExtents, *crowd->getFilter(params.queryFilterType), ref, nearest)) {
            return false;
        }
        agent.crowdIndex_ = crowd->addAgent(glm::value_ptr(nearest), &params);
        agent.pushed_ = settings;
        if (agent.crowdIndex_ < 0) {
            log().Error("The navigation crowd is full; NavMeshAgent on '" + agent.object().name() +
                        "' stays off the mesh");
        }
        return agent.crowdIndex_ >= 0;
    }

    void PushSettings(NavMeshAgent& agent) {
        const NavMeshAgent::CrowdSettings settings = SettingsOf(agent);
        if (settings == agent.pushed_) {
            return;
        }
        const bool rerouted = settings.areaMask != agent.pushed_.areaMask ||
                              settings.autoTraverse != agent.pushed_.autoTraverse;
        agent.pushed_ = settings;
        const dtCrowdAgentParams params = MakeParams(settings);
        crowd->updateAgentParameters(agent.crowdIndex_, &params);
        if (rerouted) {
            Pursue(agent);
        }
    }

    // Notes where the agent is now and, when it writes its position, puts the node there (only when it
    // moved: every write counts as a change of the node's placement).
    void SettleNode(NavMeshAgent& agent) {
        Node& node = agent.node();
        if (agent.crowdIndex_ >= 0) {
            agent.position_ = ToVec(crowd->getAgent(agent.crowdIndex_)->npos);
            const glm::vec3 placed = agent.position_ + kUp * agent.baseOffset;
            if (agent.updatePosition && placed != agent.nodePosition_) {
                node.SetPosition(placed);
            }
        }
        agent.nodePosition_ = node.position();
    }

    // Teleports the agent (or tries to bring it onto the mesh) and lets it walk on to its destination.
    void Place(NavMeshAgent& agent, glm::vec3 position) {
        agent.link_ = {};
        AddToCrowd(agent, position);
        SettleNode(agent);
        Pursue(agent);
    }

    void Join(NavMeshAgent& agent) {
        agents.push_back(agent);
        agent.joined_ = true;
        agent.crowdIndex_ = -1;
        agent.link_ = {};
        agent.nodePosition_ = agent.node().position();
        if (!crowd) {
            return;
        }
        if (static_cast<int>(agents.size() + draining.size()) <= crowdCapacity) {
            Place(agent, Foot(agent));
        } else if (!Grow()) {
            return;
        }
        if (agent.crowdIndex_ < 0) {
            log().Warning("NavMeshAgent on '" + agent.object().name() + "' is not near the navigation mesh");
        }
    }

    void Leave(NavMeshAgent& agent) {
        RemoveFromCrowd(agent);
        std::erase_if(agents, [&agent](const Ref<NavMeshAgent>& ref) { return ref == &agent; });
        agent.joined_ = false;
        agent.hasDestination_ = false;
        agent.arrived_ = false;
        agent.link_ = {};
    }

    // ---- Movement requests

    // Asks the crowd to walk the agent to `point`. A goal that moved within the polygon of the current
    // request (a chased player) keeps the planned path and moves its end, so that asking every frame is
    // cheap.
    bool RequestMove(NavMeshAgent& agent, glm::vec3 point) {
        const int index = agent.crowdIndex_;
        dtPolyRef ref = 0;
        glm::vec3 goal;
        if (!FindNearest(point, kSearchExtents, AgentFilter(agent), ref, goal)) {
            crowd->resetMoveTarget(index);
            return false;
        }
        return RequestMove(agent, ref, goal);
    }

    // The same, with the point's polygon and nearest point already found.
    bool RequestMove(NavMeshAgent& agent, dtPolyRef ref, glm::vec3 goal) {
        const int index = agent.crowdIndex_;
        dtCrowdAgent& crowdAgent = *crowd->getEditableAgent(index);
        const dtQueryFilter& filter = *crowd->getFilter(crowdAgent.params.queryFilterType);
        if (ref != crowdAgent.targetRef ||
            !(crowdAgent.targetState == DT_CROWDAGENT_TARGET_VALID || IsPending(crowdAgent.targetState))) {
            return crowd->requestMoveTarget(index, ref, glm::value_ptr(goal));
        }
        dtVcopy(crowdAgent.targetPos, glm::value_ptr(goal));
        if (crowdAgent.targetState == DT_CROWDAGENT_TARGET_VALID && !crowdAgent.partial) {
            crowdAgent.corridor.moveTargetPosition(glm::value_ptr(goal), query.get(), &filter);
        }
        return true;
    }

    // Where the crowd walks the agent for its destination: there, or, for an agent that waits at links, to
    // the start of the first link on its way (which becomes the link ahead).
    glm::vec3 NextGoal(NavMeshAgent& agent) {
        if (agent.link_.phase == NavMeshAgent::LinkPhase::Ahead) {
            agent.link_ = {};
        }
        if (agent.autoTraverseOffMeshLink || links.empty()) {
            return agent.destination_;
        }
        const PolyPath polys = FindPolyPath(agent.position_, agent.destination_, PathFilter(agent.areaMask));
        for (int i = 1; i < polys.count; ++i) {
            unsigned short flags = 0;
            mesh->getPolyFlags(pathPolys[i], &flags);
            float entry[3];
            float exit[3];
            if ((flags & kOffMeshLinkFlag) && dtStatusSucceed(mesh->getOffMeshConnectionPolyEndPoints(
                                                  pathPolys[i - 1], pathPolys[i], entry, exit))) {
                agent.link_ = {NavMeshAgent::LinkPhase::Ahead, ToVec(entry), ToVec(exit)};
                return agent.link_.start;
            }
        }
        return agent.destination_;
    }

    // The polygon of the destination and its nearest point, when the caller has just found them.
    struct DestinationPoly {
        dtPolyRef ref;
        glm::vec3 goal;
    };

    void Pursue(NavMeshAgent& agent, const DestinationPoly* destination = nullptr) {
        if (agent.crowdIndex_ < 0 || agent.link_.phase == NavMeshAgent::LinkPhase::Waiting) {
            return;
        }
        if (agent.isStopped_ || !agent.hasDestination_ || agent.arrived_) {
            crowd->resetMoveTarget(agent.crowdIndex_);
            return;
        }
        const glm::vec3 next = NextGoal(agent);
        if (destination && next == agent.destination_) {
            RequestMove(agent, destination->ref, destination->goal);
        } else {
            RequestMove(agent, next);
        }
    }

    bool SetDestination(NavMeshAgent& agent, glm::vec3 target) {
        if (agent.crowdIndex_ < 0) {
            return false;
        }
        if (agent.hasDestination_ && SquaredDistance(target, agent.destination_) < kSameTargetSq) {
            return true;
        }
        DestinationPoly found{};
        if (!FindNearest(target, kSearchExtents, AgentFilter(agent), found.ref, found.goal)) {
            return false;
        }
        agent.destination_ = target;
        agent.hasDestination_ = true;
        agent.arrived_ = false;
        Pursue(agent,
               &found);  // one polygon search per new destination: the crowd walks to the one found here
        return true;
    }

    const dtQueryFilter& AgentFilter(const NavMeshAgent& agent) const {
        return *crowd->getFilter(crowd->getAgent(agent.crowdIndex_)->params.queryFilterType);
    }

    bool Warp(NavMeshAgent& agent, glm::vec3 position) {
        if (!agent.joined_ || !crowd) {
            return false;
        }
        dtPolyRef ref = 0;
        glm::vec3 nearest;
        if (!FindNearest(position, kSearchExtents, PathFilter(agent.areaMask), ref, nearest)) {
            return false;
        }
        agent.hasDestination_ = false;
        agent.arrived_ = false;
        Place(agent, nearest);
        return agent.crowdIndex_ >= 0;
    }

    // ---- The frame

    void SyncAgent(NavMeshAgent& agent) {
        if (SquaredDistance(agent.node().position(), agent.nodePosition_) > kMovedSq) {
            Place(agent, Foot(agent));
        }
        if (agent.crowdIndex_ >= 0) {
            PushSettings(agent);
        }
    }

    // The link the agent has begun to cross, as (entry, exit); the crowd only tells where it comes out.
    std::pair<glm::vec3, glm::vec3> LinkEnds(glm::vec3 exit, glm::vec3 position) const {
        std::pair<glm::vec3, glm::vec3> best{position, exit};
        float bestDistance = std::numeric_limits<float>::infinity();
        const auto consider = [&](glm::vec3 entry, glm::vec3 out) {
            if (SquaredDistance(out, exit) <= kSamePointSq &&
                SquaredDistance(entry, position) < bestDistance) {
                bestDistance = SquaredDistance(entry, position);
                best = {entry, out};
            }
        };
        for (const BakedLink& link : links) {
            consider(link.start, link.end);
            if (link.biDirectional) {
                consider(link.end, link.start);
            }
        }
        return best;
    }

    // Notes the crossings the crowd makes by itself (agents that may cross on their own).
    void TrackCrossing(NavMeshAgent& agent) {
        const dtCrowdAgent& crowdAgent = *crowd->getAgent(agent.crowdIndex_);
        const bool crossing = crowdAgent.state == DT_CROWDAGENT_STATE_OFFMESH;
        if (crossing && agent.link_.phase != NavMeshAgent::LinkPhase::Crossing) {
            const auto [entry, exit] = LinkEnds(ToVec(crowdAgent.corridor.getPos()), agent.position_);
            agent.link_ = {NavMeshAgent::LinkPhase::Crossing, entry, exit};
        } else if (!crossing && agent.link_.phase == NavMeshAgent::LinkPhase::Crossing) {
            agent.link_ = {};
        }
    }

    // Whether the agent has come near enough the end of the path it walks: its destination (within the
    // stopping distance) or the start of the link ahead (within its radius).
    bool ReachedGoal(const NavMeshAgent& agent) const {
        const dtCrowdAgent& crowdAgent = *crowd->getAgent(agent.crowdIndex_);
        const bool ahead = agent.link_.phase == NavMeshAgent::LinkPhase::Ahead;
        if (!agent.hasDestination_ || agent.arrived_ ||
            (!ahead && agent.link_.phase != NavMeshAgent::LinkPhase::None) ||
            crowdAgent.targetState != DT_CROWDAGENT_TARGET_VALID) {
            return false;
        }
        if (crowdAgent.ncorners > 0 &&
            !(crowdAgent.cornerFlags[crowdAgent.ncorners - 1] & DT_STRAIGHTPATH_END)) {
            return false;
        }
        const float reach = std::max(ahead ? agent.pushed_.radius : agent.stoppingDistance, kArrivalDistance);
        return CornerDistance(crowdAgent) <= reach;
    }

    void FinishStep(NavMeshAgent& agent, float dt) {
        if (agent.crowdIndex_ < 0) {
            return;
        }
        TrackCrossing(agent);
        if (ReachedGoal(agent)) {
            if (agent.link_.phase == NavMeshAgent::LinkPhase::Ahead) {
                agent.link_.phase = NavMeshAgent::LinkPhase::Waiting;
            } else {
                agent.arrived_ = true;
            }
            crowd->resetMoveTarget(agent.crowdIndex_);
        }
        SettleNode(agent);
        if (agent.angularSpeed > 0) {
            TurnToward(agent.node(), ToVec(crowd->getAgent(agent.crowdIndex_)->vel), agent.angularSpeed * dt);
        }
    }

    void Step(float dt) {
        for (const Ref<NavMeshAgent>& agent : agents) {
            SyncAgent(*agent);
        }
        crowd->update(dt, nullptr);
        FreeDrainedSlots();
        for (const Ref<NavMeshAgent>& agent : agents) {
            FinishStep(*agent, dt);
        }
    }
};

Navigation::Navigation(Scene& scene) : scene_(&scene), impl_(std::make_unique<Impl>(scene)) {}
Navigation::~Navigation() = default;

Status Navigation::Bake(const NavBakeSettings& settings) {
    if (Status crowd = CheckCrowdSettings(settings.crowd); !crowd.ok()) {
        return crowd;
    }
    NavGeometry geometry;
    GatherNavGeometry(*scene_, geometry);
    std::vector<NavLinkInput> links;
    std::vector<std::string> owners;
    impl_->GatherLinks(links, owners);
    NavMeshPtr mesh;
    if (Status built = BuildNavMesh(geometry, links, settings, mesh); !built.ok()) {
        return built;
    }
    return impl_->Install(std::move(mesh), settings, owners);
}

bool Navigation::hasMesh() const {
    return impl_->mesh != nullptr;
}

bool Navigation::CalculatePath(glm::vec3 from, glm::vec3 to, int areaMask, NavMeshPath& path) const {
    return impl_->CalculatePath(from, to, areaMask, path);
}

std::optional<glm::vec3> Navigation::SamplePosition(glm::vec3 point, float maxDistance, int areaMask) const {
    if (!(maxDistance >= 0)) {
        return std::nullopt;
    }
    const float extents[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref = 0;
    glm::vec3 nearest;
    if (!impl_->FindNearest(point, extents, impl_->PathFilter(areaMask), ref, nearest) ||
        SquaredDistance(nearest, point) > maxDistance * maxDistance) {
        return std::nullopt;
    }
    return nearest;
}

void Navigation::Triangles(std::vector<glm::vec3>& out) const {
    if (!impl_->mesh) {
        return;
    }
    const dtNavMesh& mesh = *impl_->mesh;
    for (int t = 0; t < mesh.getMaxTiles(); ++t) {
        const dtMeshTile* tile = mesh.getTile(t);
        for (int p = 0; tile && tile->header && p < tile->header->polyCount; ++p) {
            const dtPoly& poly = tile->polys[p];
            if (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) {
                continue;
            }
            // The detail triangles follow the floor's height; their corners index the polygon's own
            // vertices first, then the detail vertices.
            const dtPolyDetail& detail = tile->detailMeshes[p];
            for (int i = 0; i < detail.triCount; ++i) {
                const unsigned char* corners = &tile->detailTris[(detail.triBase + i) * 4];
                for (int k = 0; k < 3; ++k) {
                    const unsigned corner = corners[k];
                    out.push_back(
                        corner < poly.vertCount
                            ? ToVec(&tile->verts[3 * poly.verts[corner]])
                            : ToVec(&tile->detailVerts[3 * (detail.vertBase + corner - poly.vertCount)]));
                }
            }
        }
    }
}

void Navigation::Step(float dt) {
    if (impl_->crowd && dt > 0) {
        impl_->Step(dt);
    }
}

void Navigation::Join(NavMeshAgent& agent) {
    impl_->Join(agent);
}
void Navigation::Leave(NavMeshAgent& agent) {
    impl_->Leave(agent);
}
bool Navigation::SetDestination(NavMeshAgent& agent, glm::vec3 target) {
    return impl_->SetDestination(agent, target);
}
void Navigation::Pursue(NavMeshAgent& agent) {
    impl_->Pursue(agent);
}
bool Navigation::Warp(NavMeshAgent& agent, glm::vec3 position) {
    return impl_->Warp(agent, position);
}

void Navigation::CompleteOffMeshLink(NavMeshAgent& agent) {
    if (agent.isOnOffMeshLink() && agent.crowdIndex_ >= 0) {
        impl_->Place(agent, agent.link_.end);
    }
}

glm::vec3 Navigation::Velocity(const NavMeshAgent& agent) const {
    return agent.crowdIndex_ >= 0 ? ToVec(impl_->crowd->getAgent(agent.crowdIndex_)->vel) : glm::vec3(0);
}

glm::vec3 Navigation::Position(const NavMeshAgent& agent) const {
    return impl_->Position(agent);
}

float Navigation::RemainingDistance(const NavMeshAgent& agent) const {
    if (agent.crowdIndex_ < 0 || !agent.hasDestination_ || agent.arrived_) {
        return 0;
    }
    return CornerDistance(*impl_->crowd->getAgent(agent.crowdIndex_));
}

bool Navigation::PathPending(const NavMeshAgent& agent) const {
    if (agent.crowdIndex_ < 0) {
        return false;
    }
    return IsPending(impl_->crowd->getAgent(agent.crowdIndex_)->targetState);
}

}  // namespace engine
