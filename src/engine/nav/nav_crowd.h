// The crowd of a scene's navigation: DetourCrowd moving the enabled agents, one slot each for what the
// crowd knows of its agent, and the off-mesh links they wait at or are carried across (nav_crowd.cpp: the
// crowd and its slots; nav_crowd_movement.cpp: move requests, links and the frame). Private to the
// navigation: Detour's types stay declared, not defined, here.
#pragma once

#include <array>
#include <memory>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/nav/nav_links.h"
#include "engine/nav/nav_mesh_builder.h"
#include "engine/nav/nav_path_query.h"
#include "engine/nav/navigation.h"
#include "engine/ref.h"

class dtCrowd;
class dtQueryFilter;
struct dtCrowdAgentParams;

namespace engine {

class Log;
class NavMeshAgent;

// Ahead: walking to the link's start, to wait there; Waiting: there, for CompleteOffMeshLink; Crossing:
// carried across by the crowd.
enum class NavLinkPhase { None, Ahead, Waiting, Crossing };

// What the crowd knows of one enabled agent. The agent reads it; only the crowd writes it.
struct NavAgentSlot {
    // The agent's settings as last given to the crowd, so that a change is passed on once.
    struct Settings {
        float speed = -1;
        float acceleration = -1;
        float radius = -1;
        float height = -1;
        int areaMask = 0;
        bool autoTraverse = true;
        bool operator==(const Settings&) const = default;
    };

    struct LinkState {
        NavLinkPhase phase = NavLinkPhase::None;
        NavLinkEnds ends;
    };

    Ref<NavMeshAgent> agent;
    int crowdIndex = -1;  // its DetourCrowd agent; -1 while it is off the mesh
    bool hasDestination = false;
    bool arrived = false;
    glm::vec3 position{0};      // the agent's point on the mesh after the last step
    glm::vec3 nodePosition{0};  // where the crowd last left the node
    LinkState link;
    Settings pushed;

    bool isOnMesh() const { return crowdIndex >= 0; }
    bool isOnLink() const {
        return link.phase == NavLinkPhase::Waiting || link.phase == NavLinkPhase::Crossing;
    }
};

class NavCrowd {
public:
    // The crowd walks `mesh`, plans with `paths` and tells crossings by `links`: the navigation keeps them
    // up to date.
    NavCrowd(Scene& scene, const NavMeshPtr& mesh, NavPathQuery& paths, const NavBakedLinks& links);
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    struct DetourDeleter {
        void operator()(dtCrowd* crowd) const;
    };
    using DetourCrowd = std::unique_ptr<dtCrowd, DetourDeleter>;

    // ---- The navigation's side

    // A DetourCrowd over `mesh` with room for the agents; null when out of memory.
    DetourCrowd Prepare(dtNavMesh& mesh, const NavCrowdSettings& settings) const;
    // Drops the crowd (and with it every agent's place in it) for `crowd`, made by Prepare for the mesh
    // that the path query now holds or is about to; Rejoin once it does.
    void Replace(DetourCrowd crowd, const NavCrowdSettings& settings);
    // Every agent joins the crowd where it stood and takes up its destination again.
    void Rejoin();
    // The frame's step: agents moved by someone else continue from there, the crowd moves them all, and
    // each is turned, settled on its node, and checked for arrival.
    void Step(float dt);

    // ---- The agents' side: a slot from Join until Leave

    int Join(NavMeshAgent& agent);
    void Leave(int id);
    const NavAgentSlot& slot(int id) const { return slots_[id]; }
    // Plans the way to `target`; false when no point of the mesh is near it.
    bool SetDestination(int id, glm::vec3 target);
    void ResetPath(int id);
    // Brings the crowd's move request in line with the agent's destination, stop flag and link.
    void Pursue(int id);
    bool Warp(int id, glm::vec3 position);
    void CompleteOffMeshLink(int id);
    glm::vec3 Velocity(int id) const;
    // The agent's point on the mesh (its node's less baseOffset while it is not on the mesh).
    glm::vec3 Position(int id) const { return Position(slots_[id]); }
    float RemainingDistance(int id) const;
    bool PathPending(int id) const;

    // Where an agent that is not on the mesh stands: its node less baseOffset.
    static glm::vec3 Foot(const NavMeshAgent& agent);

private:
    static constexpr int kMaxFilters = 16;  // as DetourCrowd has them

    Log& log() const;
    DetourCrowd Make(int capacity, dtNavMesh& mesh, const NavCrowdSettings& settings) const;
    glm::vec3 Position(const NavAgentSlot& slot) const;
    bool Grow();
    // Crowd filters are shared by the agents with the same area mask and link use.
    int FilterIndex(int areaMask, bool autoTraverse);
    static NavAgentSlot::Settings SettingsOf(const NavMeshAgent& agent);
    dtCrowdAgentParams MakeParams(const NavAgentSlot::Settings& settings);
    bool AddToCrowd(NavAgentSlot& slot, glm::vec3 position);
    void RemoveFromCrowd(NavAgentSlot& slot);
    void RemoveDrainedAgents();
    void Place(NavAgentSlot& slot, glm::vec3 position);

    // Inline, in nav_crowd_movement.cpp and used only there: they run for every agent every frame, or
    // every time a brain asks for its destination again.
    inline const dtQueryFilter& AgentFilter(const NavAgentSlot& slot) const;
    inline void SettleNode(NavAgentSlot& slot);
    inline void Pursue(NavAgentSlot& slot);
    inline void PursueToward(NavAgentSlot& slot, glm::vec3 destination, const NavMeshPoint* found);
    inline glm::vec3 NextGoal(NavAgentSlot& slot, glm::vec3 destination);
    inline bool RequestMove(NavAgentSlot& slot, glm::vec3 point);
    inline bool RequestMove(NavAgentSlot& slot, const NavMeshPoint& goal);
    inline void SyncAgent(NavAgentSlot& slot);
    inline void PushSettings(NavAgentSlot& slot);
    inline void TrackCrossing(NavAgentSlot& slot);
    inline bool ReachedGoal(const NavAgentSlot& slot) const;
    inline void FinishStep(NavAgentSlot& slot, float dt);

    Scene& scene_;
    const NavMeshPtr& mesh_;
    NavPathQuery& paths_;
    const NavBakedLinks& links_;
    DetourCrowd crowd_;
    int capacity_ = 0;
    NavCrowdSettings steering_;
    std::vector<NavAgentSlot> slots_;
    std::vector<int> freeSlots_;
    std::vector<int> joinOrder_;  // the slots of every enabled agent, on the mesh or not, as they joined
    // DetourCrowd agents whose agent left while the crowd carried it across a link (see RemoveFromCrowd).
    std::vector<int> draining_;
    // The (include, exclude) flags of each crowd filter in use.
    std::array<std::pair<unsigned short, unsigned short>, kMaxFilters> filterFlags_{};
    int filterCount_ = 0;
};

}  // namespace engine
