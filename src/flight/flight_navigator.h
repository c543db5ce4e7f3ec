// Takes over a flying agent's move requests from its brain: asks the scene's FlightNavigation for a path,
// checks with capsule sweeps that the agent fits along it, then flies it waypoint by waypoint with timed
// turns.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/component.h"
#include "engine/ref.h"
#include "flight/flight_navigation.h"

namespace engine {
class Node;
}  // namespace engine

namespace Mindrel {

class Mindrels;

class FlightNavigator : public engine::Component {
public:
    enum class Axis { x = 0, y = 1, z = 2 };

    // Found at waking when unset: the first FlightNavigation of the scene, the brain on this object.
    engine::Ref<FlightNavigation> navigation;
    engine::Ref<Mindrels> ai;
    // Units and degrees per second; every move request of the brain overwrites both, and they take effect
    // from the next segment and the next turn.
    float speed = 1;
    float rotationSpeed = 90;
    // The agent's capsule in its local space: `height` is the distance between the two cap centres.
    glm::vec3 center{0};
    float height = 0;
    float radius = 0.5f;
    Axis axis = Axis::y;
    bool flying = false;
    // Rejected paths in a row before the retries pause for a frame.
    int32_t maxFailureCount = 10;

    // Makes the path callbacks once, so asking for a path allocates nothing.
    void Constructed() override;
    void Wake() override;
    // The flight step: advance to the next waypoint when a segment's time is up, place and turn the agent.
    void Update() override;
    // Two translucent red spheres at the cap centres of the agent's capsule.
    void DrawGizmos(engine::Gizmos& gizmos) const override;

    // Asks for a path to the point unless it is the destination asked for last.
    void SetDestination(glm::vec3 targetPosition);
    // Flies the path from its first waypoint, without checking it.
    void SetPath(std::span<const glm::vec3> newPath);
    // The waypoint being flown to over the number of waypoints: 0 without a path, 1 after arrival.
    float GetFlightProgress() const;

    // The brain's external-move hook.
    void OnPathChanged(glm::vec3 targetPosition, float targetSpeed, float rotationSpeed);
    // The path callbacks handed to GetPath: a path that does not pass the capsule check is asked for again.
    void OnGotPath(std::span<const glm::vec3> newPath);
    void OnGotPathFailed(glm::vec3) {}

protected:
    int failureCount = 0;

private:
    void Setup();
    bool CheckPath(std::span<const glm::vec3> newPath);
    // The first, middle and last waypoints: the points the agent turns toward during the flight.
    void GetRotationPath(std::span<const glm::vec3> newPath, std::vector<glm::vec3>& points) const;
    glm::vec3 GetCap(const engine::Node& placement, bool reverseSide) const;
    engine::Routine GetNewPath(glm::vec3 target);
    std::optional<glm::vec3> AskAgain(glm::vec3 target);
    void CheckIfStillFlying();
    void UpdateMoveTimes();
    void UpdateRotationTimes();
    void RotateTowardDestination();
    float SegmentProgress() const;
    engine::Node& CheckTransform();
    float Now() const;

    std::vector<glm::vec3> path;
    std::vector<glm::vec3> rotationTargetPoints;
    int pathIndex = 0;
    glm::vec3 previousDestination{0};
    glm::quat startRotation{1, 0, 0, 0};
    glm::quat endRotation{1, 0, 0, 0};
    glm::vec3 currentRotationTarget{0};
    float startMoveTime = 0;
    float endMoveTime = 0;
    float startRotationTime = 0;
    float endRotationTime = 0;
    // An empty object of the scene, placed along each segment to work out the capsule's positions there.
    engine::Ref<engine::Node> checkTransform;

    FlightNavigation::GotPathDelegate onGotPath_;
    FlightNavigation::GotPathFailedDelegate onGotPathFailed_;
    // While a retry asks again, a rejection of that request leaves its destination here for the retry loop
    // instead of starting a retry inside the retry.
    bool askingAgain_ = false;
    std::optional<glm::vec3> retryTarget_;
};

void RegisterFlightNavigatorTypes();

}  // namespace Mindrel
