/*
 * Keeps a scene's navigation agents in a DetourCrowd and moves them to a new one when it is
 * replaced or outgrown. An agent holds a slot id for as long as it is joined, while its index
 * inside the crowd changes with each new crowd. Prepare builds a crowd, Replace installs it and
 * Rejoin then places the agents in it in the order they joined. Until a crowd is installed, Join
 * merely records the agent. Places left in the middle of a link stay taken until their crossing
 * ends, so they count toward the capacity.
 */
#include "engine/nav/nav_crowd.h"

#include <DetourCrowd.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include <glm/gtc/type_ptr.hpp>

#include "engine/faults.h"
#include "engine/math.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/scene.h"
#include "engine/world.h"

namespace engine {

namespace {

constexpr int kInitialCrowdCapacity = 32;
// Sizes the crowd's neighbour grid; agents may be larger, they are only found a little later.
constexpr float kCrowdAgentRadius = 1.0f;
constexpr float kMinQueryRadius = 0.1f;
// Each refinement pass of the avoidance sampling halves its step; past a few the steps are too small to
// matter.
constexpr int kMaxAvoidanceDepth = 8;

}  // namespace

Status CheckCrowdSettings(const NavCrowdSettings& s) {
    // Written as a negated "greater than 0" because NaN fails every comparison and is so refused
    // too.
    if (!(s.collisionQueryRange > 0 && std::isfinite(s.collisionQueryRange) && s.pathOptimizationRange > 0 &&
          std::isfinite(s.pathOptimizationRange))) {
        return Status::Fail(
            "the crowd's collision query and path optimisation ranges must be numbers above 0");
    }
    // Detour samples into a pattern of fixed size, which the first two limits respect. All three
    // values also fit the unsigned char that Make casts them to.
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

void NavCrowd::DetourDeleter::operator()(dtCrowd* crowd) const {
    // Detour allocated the crowd with its own allocator, so it has to go back through Detour and
    // not through delete.
    dtFreeCrowd(crowd);
}

NavCrowd::NavCrowd(Scene& scene, const NavMeshPtr& mesh, NavPathQuery& paths, const NavBakedLinks& links)
    : scene_(scene), mesh_(mesh), paths_(paths), links_(links) {
    // Keeps the indices that FilterIndex hands out within the filters a crowd really has.
    static_assert(kMaxFilters == DT_CROWD_MAX_QUERY_FILTER_TYPE);
}

NavCrowd::~NavCrowd() = default;

Log& NavCrowd::log() const {
    return scene_.world().log();
}

glm::vec3 NavCrowd::Foot(const NavMeshAgent& agent) {
    // With a baseOffset of 0.5, a node at height 1.5 has its foot at 1.
    return agent.node().position() - kUp * agent.baseOffset;
}

glm::vec3 NavCrowd::Position(const NavAgentSlot& slot) const {
    return slot.isOnMesh() ? slot.position : Foot(*slot.agent);
}

// ---- The crowd itself

NavCrowd::DetourCrowd NavCrowd::Make(int capacity, dtNavMesh& mesh, const NavCrowdSettings& settings) const {
    DetourCrowd crowd(dtAllocCrowd());
    // If init fails, the half-built crowd is freed by its deleter on return.
    if (!crowd || !crowd->init(capacity, kCrowdAgentRadius, &mesh)) {
        return nullptr;
    }
    // Starts from a copy of Detour's own values, so that fields not set below keep them. Set 0 is
    // the one MakeParams selects.
    dtObstacleAvoidanceParams avoidance = *crowd->getObstacleAvoidanceParams(0);
    avoidance.velBias = 0.5f;
    avoidance.adaptiveDivs = static_cast<unsigned char>(settings.avoidanceDivisions);
    avoidance.adaptiveRings = static_cast<unsigned char>(settings.avoidanceRings);
    avoidance.adaptiveDepth = static_cast<unsigned char>(settings.avoidanceDepth);
    crowd->setObstacleAvoidanceParams(0, &avoidance);
    return crowd;
}

NavCrowd::DetourCrowd NavCrowd::Prepare(dtNavMesh& mesh, const NavCrowdSettings& settings) const {
    // Leaves room to join before the crowd must grow: 10 agents get 32 places and 40 get 80.
    return Make(std::max(kInitialCrowdCapacity, 2 * static_cast<int>(joinOrder_.size())), mesh, settings);
}

// Needs a crowd that is not null. The slots still hold indices of the old crowd until Rejoin runs.
void NavCrowd::Replace(DetourCrowd crowd, const NavCrowdSettings& settings) {
    crowd_ = std::move(crowd);
    capacity_ = crowd_->getAgentCount();
    steering_ = settings;
    // These indices belonged to the old crowd, and the new one carries nobody across a link yet.
    draining_.clear();
    // The new crowd's filters are unset as well, so the table starts over with filter 0, which
    // admits all areas and links.
    filterFlags_[0] = {kAreaFlags, 0};
    filterCount_ = 1;
}

void NavCrowd::Rejoin() {
    // All positions are read before the first slot is changed.
    std::vector<glm::vec3> resume;
    for (const int id : joinOrder_) {
        resume.push_back(Position(slots_[id]));
    }
    for (size_t i = 0; i < joinOrder_.size(); ++i) {
        NavAgentSlot& slot = slots_[joinOrder_[i]];
        // Cleared directly, not through RemoveFromCrowd: the old index could by now name another
        // agent's place in the new crowd.
        slot.crowdIndex = -1;
        Place(slot, resume[i]);
    }
}

bool NavCrowd::Grow() {
    // Built before the old crowd is touched, so a failure leaves the present agents as they were.
    DetourCrowd bigger = Make(2 * capacity_, *mesh_, steering_);
    if (!bigger) {
        log().Error("Out of memory for more navigation agents");
        return false;
    }
    Replace(std::move(bigger), steering_);
    Rejoin();
    return true;
}

// An agent that waits at links gets a crowd filter without them: the crowd would cross them on its own.
int NavCrowd::FilterIndex(int areaMask, bool autoTraverse) {
    const std::pair<unsigned short, unsigned short> flags{AreaFlags(areaMask),
                                                          autoTraverse ? 0 : kOffMeshLinkFlag};
    // Agents with equal flags share a filter, as a crowd has few of them.
    for (int i = 0; i < filterCount_; ++i) {
        if (filterFlags_[i] == flags) {
            return i;
        }
    }
    if (filterCount_ == kMaxFilters) {
        log().Error(
            "Navigation agents use more than 16 different area masks (those that wait at links "
            "counted apart); the others walk every area");
        // Filter 0 excludes nothing, so an agent that falls back to it is also carried across
        // links by the crowd.
        return 0;
    }
    dtQueryFilter& filter = *crowd_->getEditableFilter(filterCount_);
    filter.setIncludeFlags(flags.first);
    filter.setExcludeFlags(flags.second);
    filterFlags_[filterCount_] = flags;
    return filterCount_++;
}

dtCrowdAgentParams NavCrowd::MakeParams(const NavAgentSlot::Settings& s) {
    dtCrowdAgentParams params = {};
    params.radius = s.radius;
    params.height = s.height;
    params.maxAcceleration = s.acceleration;
    params.maxSpeed = s.speed;
    // An agent of radius 0 would otherwise get ranges of 0: it counts as 0.1, which a range
    // setting of 12 makes 1.2.
    const float queryRadius = std::max(s.radius, kMinQueryRadius);
    params.collisionQueryRange = queryRadius * steering_.collisionQueryRange;
    params.pathOptimizationRange = queryRadius * steering_.pathOptimizationRange;
    params.separationWeight = 2;
    params.updateFlags =
        static_cast<unsigned char>(DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_SEPARATION |
                                   (steering_.optimizeVisibility ? DT_CROWD_OPTIMIZE_VIS : 0) |
                                   (steering_.optimizeTopology ? DT_CROWD_OPTIMIZE_TOPO : 0) |
                                   (steering_.obstacleAvoidance ? DT_CROWD_OBSTACLE_AVOIDANCE : 0));
    params.obstacleAvoidanceType = 0;
    // May set up a new filter in the crowd, so AddToCrowd calls this before it searches the mesh
    // with that filter.
    params.queryFilterType = static_cast<unsigned char>(FilterIndex(s.areaMask, s.autoTraverse));
    return params;
}

// ---- Crowd membership

// (Re)adds the agent at the mesh point nearest `position`; false when there is none.
bool NavCrowd::AddToCrowd(NavAgentSlot& slot, glm::vec3 position) {
    // Gives up the old place first, so that an agent placed again does not hold two.
    RemoveFromCrowd(slot);
    const NavAgentSlot::Settings settings = SettingsOf(*slot.agent);
    const dtCrowdAgentParams params = MakeParams(settings);
    // Searches with the agent's own filter, so the point found lies on an area it may walk.
    const std::optional<NavMeshPoint> nearest =
        paths_.Nearest(position, *crowd_->getFilter(params.queryFilterType));
    if (!nearest) {
        return false;
    }
    slot.crowdIndex = crowd_->addAgent(glm::value_ptr(nearest->position), &params);
    slot.pushed = settings;
    // addAgent returns -1 when no place is free.
    if (slot.crowdIndex < 0) {
        log().Error(FaultLine(*slot.agent, "the navigation crowd is full; it stays off the mesh"));
    }
    return slot.isOnMesh();
}

// DetourCrowd goes on carrying an agent across its link after it is removed, and would carry the next agent
// in its place along: such a place drains, taken by a point-sized stand-in, until the crossing ends.
void NavCrowd::RemoveFromCrowd(NavAgentSlot& slot) {
    const int index = slot.crowdIndex;
    if (index < 0) {
        return;
    }
    // The slot lets go of its place in both cases below, even when the place itself has to drain.
    slot.crowdIndex = -1;
    if (crowd_->getAgent(index)->state != DT_CROWDAGENT_STATE_OFFMESH) {
        crowd_->removeAgent(index);
        return;
    }
    // Changes a copy of the present parameters, so that the rest of them stay as they were.
    dtCrowdAgentParams params = crowd_->getAgent(index)->params;
    params.radius = 0;
    params.separationWeight = 0;
    crowd_->updateAgentParameters(index, &params);
    crowd_->resetMoveTarget(index);
    draining_.push_back(index);
}

void NavCrowd::RemoveDrainedAgents() {
    // A place still crossing stays in the list for the next call; the others are freed for new
    // agents.
    std::erase_if(draining_, [this](int index) {
        if (crowd_->getAgent(index)->state == DT_CROWDAGENT_STATE_OFFMESH) {
            return false;
        }
        crowd_->removeAgent(index);
        return true;
    });
}

int NavCrowd::Join(NavMeshAgent& agent) {
    int id = static_cast<int>(slots_.size());
    // The id freed last is reused before the slots grow: after agent 3 leaves, the next to join
    // becomes 3.
    if (freeSlots_.empty()) {
        slots_.emplace_back();
    } else {
        id = freeSlots_.back();
        freeSlots_.pop_back();
    }
    joinOrder_.push_back(id);
    NavAgentSlot& slot = slots_[id];
    slot.agent = agent;
    slot.nodePosition = agent.node().position();
    // The agent is in joinOrder_ by now, so Rejoin places it once there is a crowd.
    if (!crowd_) {
        return id;
    }
    // The newcomer is already counted in joinOrder_. Of 32 places, 30 agents and 2 draining ones
    // fit, while 31 and 2 make the crowd grow. Grow places the newcomer too, through Rejoin.
    if (static_cast<int>(joinOrder_.size() + draining_.size()) <= capacity_) {
        Place(slot, Foot(agent));
    } else if (!Grow()) {
        // The agent stays joined but off the mesh; Grow has logged why.
        return id;
    }
    if (!slot.isOnMesh()) {
        log().Warning(FaultLine(agent, "not near the navigation mesh"));
    }
    return id;
}

void NavCrowd::Leave(int id) {
    // Must come before the slot is reset, since it needs the crowd index kept there.
    RemoveFromCrowd(slots_[id]);
    std::erase(joinOrder_, id);
    slots_[id] = {};
    // From here the id may go to another agent, so the caller must drop it.
    freeSlots_.push_back(id);
}

}  // namespace engine
