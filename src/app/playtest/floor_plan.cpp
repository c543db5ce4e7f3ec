/*
 * Reduces a loaded scene to boxes, triangles and points seen from above, dropping the height.
 * ReadFloorPlan gathers the navigation mesh, the colliders, the tagged rooms and the hiding
 * triggers, each through a helper or loop of its own. It works out the bounds last, because they
 * are measured from the floor, ground and walls already gathered. The gathered coordinates are
 * rounded to centimetres on the way in, which is what lets two plans be compared for equality.
 */
#include "app/playtest/floor_plan.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/nav/navigation.h"
#include "game/hiding/teleport.h"

namespace app::playtest {

const std::string kNoRoom = "(no room)";

namespace {

constexpr float kMargin = 0.5f;    // metres of map around the floor and walls
constexpr float kWallFoot = 0.5f;  // a wall starts below this height and rises above it
constexpr const char* kRoomTag = "Room";

float Centimetres(float metres) {
    return std::round(metres * 100.0f) / 100.0f;
}

glm::vec2 OnTheFloor(glm::vec3 point) {
    return {Centimetres(point.x), Centimetres(point.z)};
}

bool StandsAndRises(const engine::Collider& collider) {
    // A wall from 0 to 2.5 m passes. A beam from 2 to 2.5 m passes neither this test nor
    // UnderFoot, so it is left off the plan.
    return collider.boundsMin().y < kWallFoot && collider.boundsMax().y > kWallFoot;
}

bool UnderFoot(const engine::Collider& collider) {
    return collider.boundsMax().y <= kWallFoot;
}

// The footprints of the navigation-static colliders that `keep` takes.
std::vector<FloorBox> Footprints(const engine::Scene& scene, bool (*keep)(const engine::Collider&)) {
    std::vector<FloorBox> boxes;
    for (const auto& object : scene.objects()) {
        if (!object->activeInHierarchy() || !object->navigationStatic()) {
            continue;
        }
        std::vector<engine::Collider*> colliders;
        object->GetComponents(colliders);
        for (const engine::Collider* collider : colliders) {
            if (!collider->isTrigger && keep(*collider)) {
                boxes.push_back({OnTheFloor(collider->boundsMin()), OnTheFloor(collider->boundsMax())});
            }
        }
    }
    return boxes;
}

std::vector<Room> Rooms(const engine::Scene& scene) {
    std::vector<engine::SceneObject*> tagged;
    scene.FindObjectsWithTag(kRoomTag, tagged);
    std::vector<Room> rooms;
    for (const engine::SceneObject* room : tagged) {
        const glm::vec3 centre = room->node().position();
        // The object's scale is read as the room's full size: a room at x 2, z 3 with scale 4 by 6
        // covers x 0 to 4 and z 0 to 6. Its rotation is not taken into account.
        const glm::vec3 half = room->node().lossyScale() * 0.5f;
        rooms.push_back({room->name(), {OnTheFloor(centre - half), OnTheFloor(centre + half)}});
    }
    return rooms;
}

std::vector<HidingSpot> Spots(const engine::Scene& scene) {
    std::vector<game::MorvTeleportTrigger*> triggers;
    scene.FindObjectsOfType(triggers);
    std::vector<HidingSpot> spots;
    for (const game::MorvTeleportTrigger* trigger : triggers) {
        if (trigger->type == game::MorvTeleportTrigger::Type::Expose) {
            continue;  // the way out of a hiding place, entered only from inside it
        }
        spots.push_back({trigger->object().name(), OnTheFloor(trigger->node().position())});
    }
    return spots;
}

FloorBox Around(const FloorPlan& plan) {
    if (plan.floor.empty() && plan.walls.empty() && plan.ground.empty()) {
        // With nothing to frame, a box one metre wide is used, so the heat map never divides by a
        // size of zero.
        return {{-kMargin, -kMargin}, {kMargin, kMargin}};
    }
    // Starts inside out, so that the first point taken sets both corners.
    FloorBox box{glm::vec2(INFINITY), glm::vec2(-INFINITY)};
    const auto take = [&box](glm::vec2 point) {
        box.min = glm::min(box.min, point);
        box.max = glm::max(box.max, point);
    };
    std::for_each(plan.floor.begin(), plan.floor.end(), take);
    for (const std::vector<FloorBox>* boxes : {&plan.ground, &plan.walls}) {
        for (const FloorBox& box : *boxes) {
            take(box.min);
            take(box.max);
        }
    }
    return {box.min - kMargin, box.max + kMargin};
}

}  // namespace

bool FloorBox::Contains(glm::vec2 point) const {
    // The low edges belong to the box and the high edges do not, so a point on the line between
    // two adjoining rooms falls in just one of them.
    return point.x >= min.x && point.x < max.x && point.y >= min.y && point.y < max.y;
}

const std::string& FloorPlan::RoomOf(glm::vec2 point) const {
    const auto room =
        std::find_if(rooms.begin(), rooms.end(), [&](const Room& r) { return r.box.Contains(point); });
    // The reference leads into this plan or to the constant, so it must not outlive the plan or a
    // change to its rooms.
    return room == rooms.end() ? kNoRoom : room->name;
}

FloorPlan ReadFloorPlan(engine::Scene& scene) {
    FloorPlan plan;
    std::vector<glm::vec3> triangles;
    scene.navigation().Triangles(triangles);
    for (const glm::vec3 corner : triangles) {
        plan.floor.push_back(OnTheFloor(corner));
    }
    plan.ground = Footprints(scene, UnderFoot);
    plan.walls = Footprints(scene, StandsAndRises);
    plan.rooms = Rooms(scene);
    plan.spots = Spots(scene);
    plan.bounds = Around(plan);
    return plan;
}

}  // namespace app::playtest
