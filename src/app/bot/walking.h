// The bot's walking: it takes the player to a point by the navigation mesh's way, pushing the move stick as a
// thumb does and turning with the look stick, works its way round a door frame it is held on, and tells
// when it has stood still too long to be getting anywhere.
#pragma once

#include <glm/glm.hpp>

#include "engine/nav/nav_mesh_path.h"

namespace engine {
class World;
}

namespace app {

// The length of the way along its corners.
float PathLength(const engine::NavMeshPath& path);

class Legs {
public:
    // Walks toward `target` and stops within `stopDistance` of it. False when the bot has stayed within half
    // a metre for too long: it is stuck, and pushes no stick.
    bool WalkTo(engine::World& world, glm::vec3 target, float stopDistance);
    // Turns the view toward `point`, and tilts it too with `pitchToo`.
    void FaceTowards(engine::World& world, glm::vec3 point, bool pitchToo);
    // Lets go of both sticks. Standing still on purpose is no sign of being stuck.
    void Stop(engine::World& world);
    void SetRunning(engine::World& world, bool run);
    // Drops the way it walks: the next walk plans afresh.
    void ForgetTheWay() { path_.Clear(); }
    // How fast it goes: it runs wherever it goes, and the enemies walk slower than a player runs.
    float Speed() const;

private:
    void Plan(engine::World& world, glm::vec3 here, glm::vec3 target, bool held);
    bool Stuck(glm::vec3 here, double now);

    engine::NavMeshPath path_;
    size_t nextCorner_ = 0;
    glm::vec3 pathTarget_{0};
    double nextPlan_ = 0;
    bool pushing_ = false;  // it pushed the move stick last frame
    int heldFrames_ = 0;
    glm::vec3 lastStep_{0};
    bool running_ = false;
    glm::vec3 lastPosition_{0};
    double stuckSince_ = 0;
};

}  // namespace app
