#include "app/bot/lookout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "agent/mindrels.h"
#include "agent/states/patrol_state.h"
#include "engine/engine.h"
#include "game/flow/morv_ai.h"

namespace app {

namespace {

constexpr float kStep = 0.2f;         // seconds between the moments the lookout compares
constexpr float kRangeMargin = 1.0f;  // metres beyond its sight distance an enemy may see soon
constexpr float kViewMargin = 15.0f;  // degrees beside its cone that it may turn to
constexpr float kTurningTime = 0.4f;  // a walking enemy's eye still looks where it looked for this long
// An enemy this near catches the player: its reach (1.6 m in the level) and a margin for how far its walk
// strays from the way the lookout reads from its agent over the foresight.
constexpr float kTouchRange = 2.3f;
constexpr float kChest = 1.0f;  // the line the bot fears ends at its chest, above every stand

// Where a walker at `speed` along the corners is after `seconds`, and the way it faces there; `walking`
// turns false once it has reached the end.
glm::vec3 Along(std::span<const glm::vec3> corners, float speed, float seconds, glm::vec3& facing,
                bool& walking) {
    float left = speed * seconds;
    for (size_t c = 1; c < corners.size(); ++c) {
        const glm::vec3 leg = corners[c] - corners[c - 1];
        const float length = glm::length(leg);
        if (length > 1e-4f) {
            facing = leg / length;
            if (left < length) {
                walking = true;
                return corners[c - 1] + facing * left;
            }
        }
        left -= length;
    }
    walking = false;
    return corners.empty() ? glm::vec3(0) : corners.back();
}

bool WithinView(glm::vec3 eyeForward, glm::vec3 toPlayer, float halfView) {
    const glm::vec2 ahead{eyeForward.x, eyeForward.z};
    const glm::vec2 to{toPlayer.x, toPlayer.z};
    if (glm::length(ahead) < 1e-3f || glm::length(to) < 1e-3f) {
        return true;
    }
    const float cosine = glm::dot(glm::normalize(ahead), glm::normalize(to));
    return glm::degrees(std::acos(std::clamp(cosine, -1.0f, 1.0f))) < halfView;
}

// A patrolling enemy's way goes on past the point it walks to, to the point after it.
void WalkOn(const engine::NavMeshAgent& agent, const Mindrel::PatrolState& patrol, engine::NavMeshPath& way) {
    const engine::Node* next = patrol.GetFollowingPatrolTarget();
    engine::NavMeshPath onward;
    if (!next || !agent.scene().navigation().CalculatePath(way.corners.back(), next->position(),
                                                           engine::kAllAreas, onward)) {
        return;
    }
    way.corners.insert(way.corners.end(), onward.corners.begin() + 1, onward.corners.end());
}

}  // namespace

void Lookout::Watch(const std::vector<Mindrel::Mindrels*>& enemies) {
    if (walks_.size() < enemies.size()) {
        walks_.resize(enemies.size());
    }
    watched_ = 0;
    for (const Mindrel::Mindrels* enemy : enemies) {
        if (Expect(*enemy, walks_[watched_])) {
            ++watched_;
        }
    }
}

// An enemy out of play for a while (during a second chance) comes back at its start point and looks around
// there; one out of play for good is not watched.
bool Lookout::Expect(const Mindrel::Mindrels& enemy, Walk& walk) const {
    walk.heading = enemy.GetSightDirection();
    walk.eyeHeight = enemy.GetSightPosition().y - enemy.node().position().y;
    walk.sightDistance = enemy.sightDistance;
    walk.halfView = enemy.sightFOV / 2;
    walk.raycastLayers = enemy.raycastLayers;
    walk.speed = 0;
    if (!enemy.object().activeInHierarchy()) {
        const auto* comesBack = enemy.object().GetComponent<game::MorvAI>();
        if (!comesBack || !comesBack->AiStartPosition) {
            return false;
        }
        walk.way.corners.assign(1, comesBack->AiStartPosition->position());
        return true;
    }
    const auto* agent = enemy.object().GetComponent<engine::NavMeshAgent>();
    // An agent that does not move its node (an enemy just back at its start point) leaves the enemy standing.
    if (!agent || !agent->updatePosition || !agent->hasPath() || agent->isStopped() ||
        !agent->CalculatePath(agent->destination(), walk.way) || walk.way.corners.empty()) {
        walk.way.corners.assign(1, enemy.node().position());
        return true;
    }
    walk.speed = agent->speed;
    if (const auto* patrol = dynamic_cast<const Mindrel::PatrolState*>(enemy.currentState())) {
        WalkOn(*agent, *patrol, walk.way);
    }
    return true;
}

// How far the enemy is from `feet` after `seconds`, on the floor plan.
float Lookout::Apart(const Walk& walk, float seconds, glm::vec3 feet) const {
    glm::vec3 facing = walk.heading;
    bool walking = false;
    const glm::vec3 apart = feet - Along(walk.way.corners, walk.speed, seconds, facing, walking);
    return glm::length(glm::vec2(apart.x, apart.z));
}

// Near enough after `seconds` to catch the player whichever way it looks, through a wall even.
bool Lookout::MayReach(const Walk& walk, float seconds, glm::vec3 feet) const {
    return Apart(walk, seconds, feet) < kTouchRange;
}

// The brain's sight test, for the enemy as it will be after `seconds`: in its range, in its cone (any way at
// all once it stands, since it turns where it goes next) and on a clear line. A line through the player's
// own body or an enemy's counts as clear: they will not be where they are now.
bool Lookout::MaySee(engine::Scene& scene, const Walk& walk, float seconds, glm::vec3 feet) const {
    glm::vec3 facing = walk.heading;
    bool walking = false;
    const glm::vec3 at = Along(walk.way.corners, walk.speed, seconds, facing, walking);
    const glm::vec3 toPlayer = feet - at;
    const float range = walk.sightDistance + kRangeMargin;
    if (engine::SquaredLength(glm::vec3(toPlayer.x, 0, toPlayer.z)) >= range * range) {
        return false;
    }
    const float halfView = walk.halfView + kViewMargin;
    const bool inView = !walking || WithinView(facing, toPlayer, halfView) ||
                        (seconds < kTurningTime && WithinView(walk.heading, toPlayer, halfView));
    if (!inView) {
        return false;
    }
    engine::RaycastHit hit;
    const glm::vec3 eye = at + glm::vec3(0, walk.eyeHeight, 0);
    if (!scene.physics().Linecast(eye, feet + glm::vec3(0, kChest, 0), hit, walk.raycastLayers)) {
        return true;
    }
    const engine::SceneObject& blocker = hit.node->object();
    return blocker.CompareTag("Player") || blocker.CompareTag("Enemy");
}

float Lookout::FirstThreat(engine::Scene& scene, std::span<const glm::vec3> way, float speed,
                           bool sightToo) const {
    for (float seconds = 0; seconds < kForesight; seconds += kStep) {
        glm::vec3 facing{0};
        bool walking = false;
        const glm::vec3 feet = Along(way, speed, seconds, facing, walking);
        for (size_t i = 0; i < watched_; ++i) {
            if (MayReach(walks_[i], seconds, feet) || (sightToo && MaySee(scene, walks_[i], seconds, feet))) {
                return seconds;
            }
        }
    }
    return kForesight;
}

float Lookout::NearestApproach(std::span<const glm::vec3> way, float speed) const {
    float nearest = std::numeric_limits<float>::max();
    for (float seconds = 0; seconds < kForesight; seconds += kStep) {
        glm::vec3 facing{0};
        bool walking = false;
        const glm::vec3 feet = Along(way, speed, seconds, facing, walking);
        for (size_t i = 0; i < watched_; ++i) {
            nearest = std::min(nearest, Apart(walks_[i], seconds, feet));
        }
    }
    return nearest;
}

float Lookout::FirstSighting(engine::Scene& scene, std::span<const glm::vec3> way, float speed) const {
    return FirstThreat(scene, way, speed, true);
}

bool Lookout::Safe(engine::Scene& scene, const engine::NavMeshPath& way, float speed, float foresight) const {
    return !way.corners.empty() && FirstThreat(scene, way.corners, speed, false) >= foresight;
}

bool Lookout::SafeToStay(engine::Scene& scene, glm::vec3 feet) const {
    const std::array<glm::vec3, 1> here{feet};
    return FirstThreat(scene, here, 0, false) >= kForesight;
}

}  // namespace app
