// The benchmarks' house and its guards: a 20 × 20 m floor of twelve rooms joined by doorways, one of them a
// sealed vault where the player can hide, a patrol round in every other room, and guards put together the way
// a scene file puts them together (body, states object, triggers object, then woken as one).
#pragma once

#include <array>
#include <functional>
#include <random>
#include <stdexcept>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "agent/agent.h"
#include "app/sandbox.h"
#include "engine/engine.h"
#include "register_all_types.h"

namespace bench {

constexpr float kFrame = 1.0f / 60;

// ---- The house

constexpr int kColumns = 4;
constexpr int kRows = 3;
constexpr float kRoomWidth = 5;          // along x
constexpr float kRoomDepth = 20.0f / 3;  // along z
constexpr float kWallHeight = 2.5f;
constexpr float kWallThickness = 0.2f;
constexpr float kDoorway = 1.6f;
constexpr int kVaultColumn = kColumns - 1;
constexpr int kVaultRow = kRows - 1;

struct Room {
    int column;
    int row;

    glm::vec3 centre() const { return {(column + 0.5f) * kRoomWidth, 0, (row + 0.5f) * kRoomDepth}; }
    // A point of the room `inset` metres inside its walls, at fractions (u, v) of the way across.
    glm::vec3 Point(float u, float v, float inset) const {
        const float x = column * kRoomWidth + inset + u * (kRoomWidth - 2 * inset);
        const float z = row * kRoomDepth + inset + v * (kRoomDepth - 2 * inset);
        return {x, 0, z};
    }
};

inline bool IsOpenRoom(int column, int row) {
    const bool inside = column >= 0 && column < kColumns && row >= 0 && row < kRows;
    return inside && !(column == kVaultColumn && row == kVaultRow);
}

inline Room Vault() {
    return {kVaultColumn, kVaultRow};
}

// Every room but the vault, row by row, each row walked the other way from the last, so that each room
// shares a doorway with the next.
inline std::vector<Room> OpenRooms() {
    std::vector<Room> rooms;
    for (int row = 0; row < kRows; ++row) {
        for (int i = 0; i < kColumns; ++i) {
            const int column = row % 2 == 0 ? i : kColumns - 1 - i;
            if (IsOpenRoom(column, row)) {
                rooms.push_back({column, row});
            }
        }
    }
    return rooms;
}

inline void StaticBox(engine::Scene& scene, glm::vec3 centre, glm::vec3 size) {
    engine::SceneObject& box = scene.Create("Wall");
    box.SetNavigationStatic(true);
    box.node().SetPosition(centre);
    box.AddComponent<engine::BoxCollider>().size = size;
}

// One room's stretch of wall along x (alongX) or z, from `from` to `to` at `at` on the other axis, with a
// doorway in its middle when `door` is set.
inline void WallStretch(engine::Scene& scene, bool alongX, float at, float from, float to, bool door) {
    const float middle = (from + to) / 2;
    const float gap = door ? kDoorway / 2 : 0;
    for (const auto& [start, end] : {std::pair{from, middle - gap}, std::pair{middle + gap, to}}) {
        const float centre = (start + end) / 2;
        const float length = end - start;
        StaticBox(scene,
                  alongX ? glm::vec3(centre, kWallHeight / 2, at) : glm::vec3(at, kWallHeight / 2, centre),
                  alongX ? glm::vec3(length, kWallHeight, kWallThickness)
                         : glm::vec3(kWallThickness, kWallHeight, length));
    }
}

// The floor spans 0..20 on x and z; a wall between two open rooms has a doorway, the outer walls and the
// vault's have none.
inline void BuildHouse(engine::Scene& scene) {
    constexpr float size = kColumns * kRoomWidth;
    StaticBox(scene, {size / 2, -0.5f, size / 2}, {size, 1, size});
    for (int column = 0; column <= kColumns; ++column) {
        for (int row = 0; row < kRows; ++row) {
            const bool door = IsOpenRoom(column - 1, row) && IsOpenRoom(column, row);
            WallStretch(scene, false, column * kRoomWidth, row * kRoomDepth, (row + 1) * kRoomDepth, door);
        }
    }
    for (int row = 0; row <= kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            const bool door = IsOpenRoom(column, row - 1) && IsOpenRoom(column, row);
            WallStretch(scene, true, row * kRoomDepth, column * kRoomWidth, (column + 1) * kRoomWidth, door);
        }
    }
}

// The doorway between two neighbouring rooms.
inline glm::vec3 Doorway(const Room& a, const Room& b) {
    return (a.centre() + b.centre()) / 2.0f;
}

// The player's walk: through every open room and doorway, and back the same way.
inline std::vector<glm::vec3> PlayerWalk() {
    const std::vector<Room> rooms = OpenRooms();
    std::vector<glm::vec3> way{rooms.front().centre()};
    for (size_t i = 1; i < rooms.size(); ++i) {
        way.push_back(Doorway(rooms[i - 1], rooms[i]));
        way.push_back(rooms[i].centre());
    }
    std::vector<glm::vec3> walk = way;
    walk.insert(walk.end(), way.rbegin() + 1, way.rend() - 1);
    return walk;
}

// The player, tagged "Player", with the sandbox's receiver of attacks (which strikes back with nothing).
inline engine::SceneObject& AddPlayer(engine::Scene& scene, glm::vec3 position) {
    engine::SceneObject& player = scene.Create("Player");
    player.SetTag("Player");
    player.node().SetPosition(position);
    auto& body = player.AddComponent<engine::CapsuleCollider>();
    body.radius = 0.3f;
    body.height = 1.8f;
    body.center = {0, 0.9f, 0};
    player.AddComponent<app::AttackReceiver>().counterDamage = 0;
    return player;
}

// The points of a patrol round in every open room: its four corners, a metre from the walls.
inline std::vector<std::vector<glm::vec3>> PatrolRounds() {
    std::vector<std::vector<glm::vec3>> rounds;
    for (const Room& room : OpenRooms()) {
        rounds.push_back(
            {room.Point(0, 0, 1), room.Point(1, 0, 1), room.Point(1, 1, 1), room.Point(0, 1, 1)});
    }
    return rounds;
}

// Each round as a group node whose children P1..P4 are its points, as a patrol state reads them.
inline std::vector<engine::Node*> AddPatrolGroups(engine::Scene& scene) {
    std::vector<engine::Node*> groups;
    for (const std::vector<glm::vec3>& round : PatrolRounds()) {
        engine::SceneObject& group = scene.Create("Round");
        for (size_t i = 0; i < round.size(); ++i) {
            scene.Create("P" + std::to_string(i + 1), &group.node()).node().SetPosition(round[i]);
        }
        groups.push_back(&group.node());
    }
    return groups;
}

// ---- The guards

// The guard's settings, shared by its brain and by the plain loop that does the same work.
constexpr float kSightDistance = 12;
constexpr float kSightFov = 120;
constexpr glm::vec3 kEye{0, 1.5f, 0};
constexpr float kPatrolSpeed = 2;
constexpr float kSeekSpeed = 3;
constexpr float kAttackSpeed = 1;  // the attack state's default: it follows its target slowly
constexpr float kPointReach = 0.5f;
constexpr float kAttackReach = 1.5f;
constexpr float kLoseReach = 2.5f;
constexpr float kInitialAttackTime = 0.3f;
constexpr float kAttackInterval = 0.8f;
constexpr int kAttacksBeforeReload = 10;

struct GuardPlace {
    glm::vec3 position;
    float yaw;
    int round;  // index into PatrolRounds()
};

// `count` guards spread at random over the open rooms, each patrolling the round of its room.
inline std::vector<GuardPlace> SpreadGuards(int count, uint32_t seed = 5) {
    const std::vector<Room> rooms = OpenRooms();
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> across(0, 1);
    std::uniform_real_distribution<float> turn(0, 360);
    std::vector<GuardPlace> places;
    for (int i = 0; i < count; ++i) {
        const int round = i % static_cast<int>(rooms.size());
        const glm::vec3 position =
            rooms[static_cast<size_t>(round)].Point(across(random), across(random), 0.7f);
        places.push_back({position, turn(random), round});
    }
    return places;
}

// The guard's body: an object walking the mesh, turned only by whoever drives it. Left inactive, so that
// the caller can finish it before it wakes.
inline engine::SceneObject& AddBody(engine::Scene& scene, const GuardPlace& place) {
    engine::SceneObject& body = scene.Create("Guard");
    body.SetActive(false);
    body.node().SetPosition(place.position);
    body.node().SetRotation(glm::angleAxis(glm::radians(place.yaw), engine::kUp));
    auto& agent = body.AddComponent<engine::NavMeshAgent>();
    agent.radius = 0.4f;
    agent.height = 2;
    agent.acceleration = 20;
    agent.angularSpeed = 0;
    return body;
}

// Rules of the package that shape a guard without changing what it does, each of which a benchmark can drop
// to measure what it costs.
struct GuardShape {
    // States and triggers on objects of their own under the body, as scene files hold them; false puts them
    // on the body.
    bool holders = true;
    // The eye node the brain makes at waking; false destroys it once the guard is awake, so that the brain
    // looks from its eye offset on the body (the same point and direction, computed on every read).
    bool eyeNode = true;
};

// The parts a guard is made of, in the order AddGuard makes them.
enum class GuardPart { Body, States, Triggers, Brain, Wake };
// Told when each part is done, so that a caller can count what each costs.
using PartDone = std::function<void(GuardPart)>;

// A guard as the sandbox builds one: Patrol (sight → Seek, within reach → Attack), Seek (within reach →
// Attack) and Attack (beyond reach → Seek), paced by interval, striking `attackReceiver`'s "OnAttack".
inline Mindrel::Mindrels& AddGuard(
    engine::Scene& scene, const GuardPlace& place, engine::Node& round, engine::Component& attackReceiver,
    bool seeking, const GuardShape& shape = {}, const PartDone& done = [](GuardPart) {}) {
    engine::SceneObject& body = AddBody(scene, place);
    done(GuardPart::Body);
    engine::SceneObject& states = shape.holders ? scene.Create("Guard States", &body.node()) : body;
    engine::SceneObject& triggers = shape.holders ? scene.Create("Guard Triggers", &body.node()) : body;

    auto& patrol = states.AddComponent<Mindrel::PatrolState>();
    patrol.name = "Patrol";
    patrol.movementSpeed = kPatrolSpeed;
    patrol.pointDistanceThreshold = kPointReach;
    patrol.patrolPointsGroup = round;
    auto& seek = states.AddComponent<Mindrel::SeekState>();
    seek.name = "Seek";
    seek.movementSpeed = kSeekSpeed;
    auto& attack = states.AddComponent<Mindrel::AttackState>();
    attack.name = "Attack";
    attack.movementSpeed = kAttackSpeed;
    attack.attackBasedOn = Mindrel::AttackState::AttackMode::Interval;
    attack.initialAttackTime = kInitialAttackTime;
    attack.attackInterval = kAttackInterval;
    attack.attacksBeforeReload = kAttacksBeforeReload;
    attack.scriptWithAttackMethod = attackReceiver;
    attack.methodName = "OnAttack";
    done(GuardPart::States);

    auto& sight = triggers.AddComponent<Mindrel::LineOfSightTrigger>();
    sight.transitionState = seek;
    const auto reach = [&](Mindrel::DistanceTrigger& trigger, float distance, Mindrel::BaseState& next) {
        trigger.distanceThreshold = distance;
        trigger.transitionState = next;
        return engine::Ref<Mindrel::BaseTrigger>(trigger);
    };
    patrol.triggers = {sight,
                       reach(triggers.AddComponent<Mindrel::WithinDistanceTrigger>(), kAttackReach, attack)};
    seek.triggers = {reach(triggers.AddComponent<Mindrel::WithinDistanceTrigger>(), kAttackReach, attack)};
    attack.triggers = {reach(triggers.AddComponent<Mindrel::BeyondDistanceTrigger>(), kLoseReach, seek)};
    done(GuardPart::Triggers);

    auto& brain = body.AddComponent<Mindrel::Mindrels>();
    brain.sightDistance = kSightDistance;
    brain.sightFOV = kSightFov;
    brain.eyePosition = kEye;
    brain.statesObject = states;
    brain.states = {patrol, seek, attack};
    brain.initialState =
        seeking ? engine::Ref<Mindrel::BaseState>(seek) : engine::Ref<Mindrel::BaseState>(patrol);
    done(GuardPart::Brain);
    body.SetActive(true);
    if (!shape.eyeNode) {
        scene.Destroy(brain.sightTransform->object());
        brain.sightTransform = nullptr;
    }
    done(GuardPart::Wake);
    return brain;
}

// ---- The world

// The lines a world logged, counted instead of kept (a long run would otherwise hold every attack's line).
struct LogCount {
    size_t lines = 0;
    size_t problems = 0;  // warnings and errors
};

// Registers every type once per program, puts the class-wide values back and has the log counted into
// `count`, which must outlive the world (it may log while it goes).
inline void PrepareWorld(engine::World& world, LogCount& count) {
    static const bool registered = [] {
        hideout::RegisterAllTypes();
        app::RegisterSandboxTypes();
        return true;
    }();
    static_cast<void>(registered);
    hideout::ResetAllStatics();
    world.log().SetSink(
        [&count](const engine::LogLine& line) {
            ++count.lines;
            count.problems += line.level != engine::LogLevel::Info;
        },
        false);
}

// Builds the house into `scene` and bakes its mesh; throws when it does not bake, as nothing can run then.
inline void BuildBakedHouse(engine::Scene& scene) {
    BuildHouse(scene);
    if (engine::Status baked = scene.navigation().Bake({}); !baked.ok()) {
        throw std::runtime_error("the house does not bake: " + baked.message());
    }
}

}  // namespace bench
