// The bot's hiding: hunted, it flees to the hiding place it reaches soonest on a way clear of the enemies,
// hides there, and comes out once the way out has stayed safe a while.
#include <algorithm>
#include <array>
#include <limits>
#include <tuple>

#include "agent/mindrels.h"
#include "app/bot/bot.h"
#include "app/floor_plan.h"
#include "app/game_names.h"
#include "engine/engine.h"
#include "engine/nav/navigation.h"
#include "game/hiding/teleport.h"
#include "kit/player.h"

namespace app {

namespace {

constexpr float kCalmSeconds = 1.0f;  // the way out of a hiding place safe this long: leave it
constexpr float kKeepAway = 4.5f;     // a way to a hiding place this near a hunting enemy is cut off

bool Active(const engine::Ref<engine::SceneObject>& object) {
    return object && object->activeInHierarchy();
}

// The on-screen button a hiding-spot volume of this kind shows, from the kinds' one table.
const char* KindButton(game::MorvTeleportTrigger::Type kind) {
    const game::HidingKind* row = game::KindRow(kind);
    return row ? row->touchButton.data() : "Teleport";
}

bool KindButtonShown(game::MorvTeleportTrigger::Type kind) {
    const game::MorvTeleportManager* spots = game::MorvTeleportManager::Instance();
    const game::HidingKind* row = game::KindRow(kind);
    return spots && row && Active(spots->*row->button);
}

// Whether the player standing at `feet` is inside the volume.
bool Contains(const game::MorvTeleportTrigger& volume, glm::vec3 feet) {
    const auto* collider = volume.object().GetComponent<engine::Collider>();
    const glm::vec3 body = feet + glm::vec3(0, 0.5f, 0);
    return collider && glm::all(glm::greaterThanEqual(body, collider->boundsMin())) &&
           glm::all(glm::lessThanEqual(body, collider->boundsMax()));
}

// Points every half metre along the path, from its start up to `reach` metres along it.
std::vector<glm::vec3> PointsAlong(const engine::NavMeshPath& path, float reach) {
    std::vector<glm::vec3> points;
    float walked = 0;
    for (size_t c = 1; c < path.corners.size() && walked < reach; ++c) {
        const glm::vec3 from = path.corners[c - 1];
        const float length = glm::distance(from, path.corners[c]);
        for (float along = 0; along < length && walked + along < reach; along += 0.5f) {
            points.push_back(from + (path.corners[c] - from) * (along / length));
        }
        walked += length;
    }
    if (!path.corners.empty() && walked < reach) {
        points.push_back(path.corners.back());
    }
    return points;
}

}  // namespace

// An enemy has seen the bot and hunts it.
bool Bot::Hunted() {
    const std::vector<Mindrel::Mindrels*>& enemies = index_.Enemies();
    return std::any_of(enemies.begin(), enemies.end(),
                       [](const Mindrel::Mindrels* enemy) { return names::Hunting(*enemy); });
}

bool Bot::NoticesHunter() {
    if (!naive_) {
        return Hunted();
    }
    const glm::vec3 here = kit::Player::Instance()->node().position();
    const std::vector<Mindrel::Mindrels*>& enemies = index_.Enemies();
    return std::any_of(enemies.begin(), enemies.end(), [&](const Mindrel::Mindrels* enemy) {
        return names::Hunting(*enemy) && FlatDistance(enemy->node().position(), here) < kNoticeDistance;
    });
}

// To the hiding place, and into it; with no hiding place to go to, the bot plays on.
void Bot::Flee(engine::World& world) {
    kit::Player* player = kit::Player::Instance();
    if (mode_ != Mode::Fleeing) {
        hideSpot_ = HidingPlace(world, player->node().position());
        Enter(Mode::Fleeing);
    }
    const auto* spot = hideSpot_ ? hideSpot_->object().GetComponent<game::MorvTeleportTrigger>() : nullptr;
    if (!spot) {
        hideSpot_ = {};
        Enter(Mode::Objectives);
        PlayObjectives(world);
        return;
    }
    if (Contains(*spot, player->node().position()) && KindButtonShown(spot->type)) {
        PressOnce(world, KindButton(spot->type));
        hideSpot_ = {};
        if (spot->type == game::MorvTeleportTrigger::Type::Teleport) {
            Enter(Mode::Objectives);  // away to the other end of the house, where nobody has seen it
            say_("escaped: " + spot->object().name());
            return;
        }
        Enter(Mode::Hidden);
        waiting_ = false;
        calmSince_ = -1;
        say_("hid: " + spot->object().name());
        return;
    }
    WalkTo(world, hideSpot_->position(), 0.2f);
}

engine::Ref<engine::Node> Bot::HidingPlace(engine::World& world, glm::vec3 here) {
    return naive_ ? NearestHidingPlace(world, here) : SafestHidingPlace(world, here);
}

// The hiding place or teleport the player reaches soonest, whoever is on the way.
engine::Ref<engine::Node> Bot::NearestHidingPlace(engine::World& world, glm::vec3 here) {
    engine::Ref<engine::Node> nearest;
    float nearestLength = std::numeric_limits<float>::max();
    for (const game::MorvTeleportTrigger* spot : index_.Spots()) {
        if (spot->type != game::MorvTeleportTrigger::Type::Expose &&
            world.scene().navigation().CalculatePath(here, spot->node().position(), engine::kAllAreas,
                                                     way_) &&
            way_.status == engine::NavMeshPathStatus::PathComplete && PathLength(way_) < nearestLength) {
            nearestLength = PathLength(way_);
            nearest = spot->node();
        }
    }
    return nearest;
}

// The hiding place the player reaches soonest on a way that keeps clear of the enemies that hunt it and that
// none of the others may see or reach; failing that, the one whose way keeps farthest from the hunters, then
// the one whose way stays unseen longest. A teleport to the other end of the house serves when it is safer
// than every hiding place.
engine::Ref<engine::Node> Bot::SafestHidingPlace(engine::World& world, glm::vec3 here) {
    const std::vector<Mindrel::Mindrels*>& enemies = index_.Enemies();
    lookout_.Watch(index_.AllEnemies());
    // How near the point brings the bot to a hunter, counting only a hunter it brings the bot nearer to.
    const auto clearance = [&](glm::vec3 at) {
        float nearest = kKeepAway;
        for (const Mindrel::Mindrels* enemy : enemies) {
            const float distance = FlatDistance(enemy->node().position(), at);
            if (names::Hunting(*enemy) && distance < FlatDistance(enemy->node().position(), here)) {
                nearest = std::min(nearest, distance);
            }
        }
        return nearest;
    };
    engine::Ref<engine::Node> best;
    float bestClearance = -1;
    bool bestHides = false;
    float bestSighting = -1;
    float bestLength = std::numeric_limits<float>::max();
    for (const game::MorvTeleportTrigger* spot : index_.Spots()) {
        const glm::vec3 at = spot->node().position();
        if (spot->type == game::MorvTeleportTrigger::Type::Expose ||
            !world.scene().navigation().CalculatePath(here, at, engine::kAllAreas, way_) ||
            way_.status != engine::NavMeshPathStatus::PathComplete) {
            continue;
        }
        const float length = PathLength(way_);
        // A hunter nearer the spot than the bot is by its way gets there first.
        const bool cutOff = std::any_of(enemies.begin(), enemies.end(), [&](const Mindrel::Mindrels* enemy) {
            return names::Hunting(*enemy) && FlatDistance(enemy->node().position(), at) < length;
        });
        // Nor may the way lead into an enemy that has not seen the bot, or a teleport put it beside one.
        float wayClearance =
            cutOff ? 0 : std::min(clearance(at), lookout_.NearestApproach(way_.corners, legs_.Speed()));
        if (spot->type == game::MorvTeleportTrigger::Type::Teleport && spot->Destination) {
            const std::array<glm::vec3, 1> there{spot->Destination->position()};
            wayClearance = std::min({wayClearance, clearance(there[0]), lookout_.NearestApproach(there, 0)});
        }
        for (glm::vec3 point : PointsAlong(way_, length)) {
            wayClearance = std::min(wayClearance, clearance(point));
        }
        const float sighting = Hunted() ? Lookout::kForesight
                                        : lookout_.FirstSighting(world.scene(), way_.corners, legs_.Speed());
        const bool hides = spot->type == game::MorvTeleportTrigger::Type::Hide;
        const auto rank = std::make_tuple(wayClearance, sighting, hides, -length);
        if (rank > std::make_tuple(bestClearance, bestSighting, bestHides, -bestLength)) {
            bestClearance = wayClearance;
            bestHides = hides;
            bestSighting = sighting;
            bestLength = length;
            best = spot->node();
        }
    }
    return best;
}

// Waits in the hiding place until no enemy hunts or searches and none will come near the place just outside
// for a while (naive, it only waits for the hunt to end, as the hunted music does); then comes out.
void Bot::StayHidden(engine::World& world) {
    legs_.Stop(world);
    const glm::vec3 here = kit::Player::Instance()->node().position();
    const std::vector<game::MorvTeleportTrigger*>& spots = index_.Spots();
    const auto way = std::find_if(spots.begin(), spots.end(), [&](const game::MorvTeleportTrigger* spot) {
        return spot->type == game::MorvTeleportTrigger::Type::Expose && Contains(*spot, here) &&
               spot->Destination;
    });
    if (way == spots.end()) {
        Enter(
            Mode::Objectives);  // put out of the hiding place by something else: no reason left to go back in
        return;
    }
    const double now = world.time().gameTime;
    if (now < nextLookout_) {
        return;
    }
    nextLookout_ = now + kLookEvery;
    const std::vector<Mindrel::Mindrels*>& enemies = index_.Enemies();
    lookout_.Watch(index_.AllEnemies());
    const bool calm = std::none_of(enemies.begin(), enemies.end(),
                                   [](const Mindrel::Mindrels* enemy) {
                                       return names::Hunting(*enemy) || names::Searching(*enemy);
                                   }) &&
                      (naive_ || lookout_.SafeToStay(world.scene(), (*way)->Destination->position()));
    if (!calm) {
        calmSince_ = -1;
        return;
    }
    if (calmSince_ < 0) {
        calmSince_ = now;
    }
    if (now - calmSince_ >= kCalmSeconds && KindButtonShown((*way)->type)) {
        PressOnce(world, KindButton((*way)->type));
        Enter(Mode::Objectives);
        nextLookout_ = now;  // look before the first step out
        say_("left the hiding place");
    }
}

}  // namespace app
