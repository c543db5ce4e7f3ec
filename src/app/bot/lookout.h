// The bot's lookout: where each enemy walks over the next few seconds, read from its navigation agent and
// its patrol route (an enemy out of play comes back at its start point), and what it may do to a player on
// the way: come near enough to catch it, or see it by the brain's own sight test (its range, its cone and a
// clear line from its eye, widened by a margin for the turns it takes as it walks). The bot walks and waits
// only where no enemy will come near; being seen it outruns, to a hiding place chosen by the sight test.
#pragma once

#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/nav/nav_mesh_path.h"

namespace engine {
class Scene;
}

namespace Mindrel {
class Mindrels;
}

namespace app {

class Lookout {
public:
    // How far ahead the bot looks, in seconds of game time: two rooms at a run. Farther, where a patrol goes
    // after its next point is too much of a guess.
    static constexpr float kForesight = 2.0f;

    // Reads where every enemy of the list walks from now on, those out of play too; call before asking, in
    // the same frame.
    void Watch(const std::vector<Mindrel::Mindrels*>& enemies);

    // Seconds from now until an enemy may see or catch a player who walks `way` at `speed` and then waits at
    // its end; kForesight when none may within that time.
    float FirstSighting(engine::Scene& scene, std::span<const glm::vec3> way, float speed) const;
    // The nearest any enemy comes, on the floor plan, to a player who walks `way` at `speed` and then waits
    // at its end, over the foresight.
    float NearestApproach(std::span<const glm::vec3> way, float speed) const;
    // Whether a player walking `way` at `speed` stays out of every enemy's reach for the next `foresight`
    // seconds (at most kForesight).
    bool Safe(engine::Scene& scene, const engine::NavMeshPath& way, float speed,
              float foresight = kForesight) const;
    // Whether a player standing at `feet` stays out of every enemy's reach for the whole foresight.
    bool SafeToStay(engine::Scene& scene, glm::vec3 feet) const;

private:
    // One enemy's walk: the corners ahead of it and how it looks.
    struct Walk {
        engine::NavMeshPath way;  // from where it stands to where it walks; one corner when it stands
        float speed = 0;
        glm::vec3 heading{0, 0, 1};  // where its eye looks now
        float eyeHeight = 0;
        float sightDistance = 0;
        float halfView = 0;  // half its cone, in degrees
        int raycastLayers = 0;
    };

    bool Expect(const Mindrel::Mindrels& enemy, Walk& walk) const;
    // The first moment an enemy may catch the player on the way, or see it too with `sightToo`.
    float FirstThreat(engine::Scene& scene, std::span<const glm::vec3> way, float speed, bool sightToo) const;
    float Apart(const Walk& walk, float seconds, glm::vec3 feet) const;
    bool MayReach(const Walk& walk, float seconds, glm::vec3 feet) const;
    bool MaySee(engine::Scene& scene, const Walk& walk, float seconds, glm::vec3 feet) const;

    std::vector<Walk> walks_;  // kept between watches, so that watching reuses their corner lists
    size_t watched_ = 0;
};

}  // namespace app
