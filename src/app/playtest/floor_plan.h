// A scene's floor seen from above, as a playtest report draws and counts it: the ground, the navigation mesh,
// the walls,
// the rooms the scene names (objects tagged "Room") and its hiding spots.
#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {
class Scene;
}

namespace app::playtest {

// A box on the floor: x across, y for the world's z.
struct FloorBox {
    glm::vec2 min{0};
    glm::vec2 max{0};

    bool Contains(glm::vec2 point) const;
    bool operator==(const FloorBox&) const = default;
};

struct Room {
    std::string name;
    FloorBox box;
    bool operator==(const Room&) const = default;
};

struct HidingSpot {
    std::string name;
    glm::vec2 at{0};
    bool operator==(const HidingSpot&) const = default;
};

struct FloorPlan {
    FloorBox bounds;               // what the map shows: the floor and walls with a margin
    std::vector<FloorBox> ground;  // navigation-static colliders below the height of a step: floors, yards
    std::vector<glm::vec2> floor;  // the navigation mesh's triangles, three corners each: where one walks
    std::vector<FloorBox> walls;   // navigation-static colliders that stand on the floor and rise above it
    std::vector<Room> rooms;       // in scene order
    std::vector<HidingSpot>
        spots;  // where one hides or teleports (not the volumes one leaves by), in scene order

    // The name of the first room holding `point`; kNoRoom when none does.
    const std::string& RoomOf(glm::vec2 point) const;
    bool operator==(const FloorPlan&) const = default;
};

// The row of rooms.csv for places in no room of the scene (the yard outside the house).
extern const std::string kNoRoom;

// The plan of a loaded scene, its navigation baked. Places are kept to the centimetre, so that two loads of
// one scene give equal plans.
FloorPlan ReadFloorPlan(engine::Scene& scene);

}  // namespace app::playtest
