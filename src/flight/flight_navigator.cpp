#include "flight/flight_navigator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "agent/mindrels.h"
#include "engine/clock.h"
#include "engine/faults.h"
#include "engine/gizmos.h"
#include "engine/log.h"
#include "engine/math.h"
#include "engine/physics/physics_scene.h"
#include "engine/registration.h"
#include "engine/scene.h"

namespace Mindrel {

namespace {

// Seconds to cover `amount` at `rate` per second. Nothing to cover takes no time; a rate that is not positive
// never gets there (rather than a division by zero that would place or turn the agent by NaN).
float Duration(float amount, float rate) {
    if (amount <= 0) {
        return 0;
    }
    return rate > 0 ? amount / rate : std::numeric_limits<float>::infinity();
}

// Normalised linear interpolation along the shorter arc.
glm::quat Nlerp(glm::quat from, glm::quat to, float t) {
    if (glm::dot(from, to) < 0) {
        to = -to;
    }
    return glm::normalize(from * (1 - t) + to * t);
}

float AngleDegrees(glm::quat a, glm::quat b) {
    const float cosine = std::min(std::abs(glm::dot(a, b)), 1.0f);
    return glm::degrees(2 * std::acos(cosine));
}

}  // namespace

void FlightNavigator::Constructed() {
    const engine::Ref<FlightNavigator> self(this);
    onGotPath_.Add([self](std::span<const glm::vec3> newPath) {
        if (self) {
            self->OnGotPath(newPath);
        }
    });
    onGotPathFailed_.Add([self](glm::vec3 attemptedDestination) {
        if (self) {
            self->OnGotPathFailed(attemptedDestination);
        }
    });
}

void FlightNavigator::Wake() {
    CheckTransform();  // made now, so the scene holds it from the start
    previousDestination = node().position();
    // Before any turn the agent's own rotation stands for the turn: a first flight whose turn point is the
    // initial one (the origin), which is not turned to again, keeps it instead of snapping round.
    startRotation = endRotation = node().rotation();
    Setup();
}

void FlightNavigator::Setup() {
    if (!ai) {
        ai = object().GetComponent<Mindrels>();
    }
    if (!navigation) {
        navigation = scene().FindObjectOfType<FlightNavigation>();
    }
    if (!ai || !navigation) {
        ReportFault(*this, "needs a Mindrels brain and a FlightNavigation; the agent will not fly");
        return;
    }
    ai->externalMove.Clear();
    ai->externalMove.Add(
        [self = engine::Ref<FlightNavigator>(this)](glm::vec3 target, float targetSpeed, float turnSpeed) {
            if (self) {
                self->OnPathChanged(target, targetSpeed, turnSpeed);
            }
        });
}

void FlightNavigator::OnPathChanged(glm::vec3 targetPosition, float targetSpeed, float rotationSpeed) {
    speed = targetSpeed;
    this->rotationSpeed = rotationSpeed;
    SetDestination(targetPosition);
}

void FlightNavigator::SetDestination(glm::vec3 targetPosition) {
    if (engine::SquaredDistance(targetPosition, previousDestination) <=
        std::numeric_limits<float>::denorm_min()) {
        return;
    }
    previousDestination = targetPosition;
    if (!navigation) {
        ReportFault(*this, "no FlightNavigation to ask for a path");
        return;
    }
    navigation->GetPath(node().position(), targetPosition, onGotPath_, onGotPathFailed_);
}

void FlightNavigator::OnGotPath(std::span<const glm::vec3> newPath) {
    if (!CheckPath(newPath)) {
        ++failureCount;
        if (askingAgain_) {
            retryTarget_ = previousDestination;
        } else {
            StartRoutine(GetNewPath(previousDestination));
        }
        return;
    }
    SetPath(newPath);
}

void FlightNavigator::SetPath(std::span<const glm::vec3> newPath) {
    path.assign(newPath.begin(), newPath.end());
    GetRotationPath(newPath, rotationTargetPoints);
    pathIndex = 0;
    flying = true;
    failureCount = 0;
    // The first flight step then advances at once to waypoint 1 and times the first segment from that moment.
    startMoveTime = -1;
    endMoveTime = 0;
}

float FlightNavigator::GetFlightProgress() const {
    return path.empty() ? 0.0f : static_cast<float>(pathIndex) / static_cast<float>(path.size());
}

bool FlightNavigator::CheckPath(std::span<const glm::vec3> newPath) {
    engine::Node& check = CheckTransform();
    for (size_t i = 0; i + 1 < newPath.size(); ++i) {
        check.SetPosition(newPath[i]);
        check.LookAt(newPath[i + 1], engine::kUp);
        const float length = glm::distance(newPath[i], newPath[i + 1]);
        if (scene().physics().CapsuleCast(GetCap(check, false), GetCap(check, true), radius, check.forward(),
                                          length)) {
            return false;
        }
    }
    return true;
}

void FlightNavigator::GetRotationPath(std::span<const glm::vec3> newPath,
                                      std::vector<glm::vec3>& points) const {
    points.clear();
    if (newPath.empty()) {
        return;
    }
    // The index nearest to half the length, an exact half going to the even neighbour.
    size_t middle = newPath.size() / 2;
    if (newPath.size() % 2 == 1 && middle % 2 == 1) {
        ++middle;
    }
    points.push_back(newPath.front());
    points.push_back(newPath[middle]);
    points.push_back(newPath.back());
}

glm::vec3 FlightNavigator::GetCap(const engine::Node& placement, bool reverseSide) const {
    const glm::vec3 direction = axis == Axis::x   ? placement.right()
                                : axis == Axis::y ? placement.up()
                                                  : placement.forward();
    const float side = reverseSide ? -1.0f : 1.0f;
    return placement.TransformPoint(center) + direction * (side * height / 2);
}

// The provided navigation answers inside GetPath, so asking again from inside an answer would nest every
// retry of a blocked destination in the one before: the retries of one burst run as turns of this loop
// instead, with the same count and the same pause of a frame once the count passes maxFailureCount.
engine::Routine FlightNavigator::GetNewPath(glm::vec3 target) {
    for (;;) {
        if (failureCount > maxFailureCount) {
            failureCount = 0;
            co_await engine::NextFrame{};
            // A destination asked for during the pause replaces this one; retrying both would add a burst
            // per frame for every blocked destination a chasing brain has ever asked for.
            if (previousDestination != target) {
                co_return;
            }
        }
        if (flying) {
            co_return;
        }
        const std::optional<glm::vec3> next = AskAgain(target);
        if (!next) {
            co_return;
        }
        target = *next;
    }
}

// Moves the last destination up a unit so the unchanged-destination test lets the request through; returns
// the destination to retry when the answer was rejected at once.
std::optional<glm::vec3> FlightNavigator::AskAgain(glm::vec3 target) {
    askingAgain_ = true;
    retryTarget_.reset();
    previousDestination += engine::kUp;
    SetDestination(target);
    askingAgain_ = false;
    return std::exchange(retryTarget_, std::nullopt);
}

void FlightNavigator::Update() {
    if (!flying) {
        return;
    }
    CheckIfStillFlying();
    if (!flying) {
        return;
    }
    node().SetPosition(glm::mix(path[pathIndex - 1], path[pathIndex], SegmentProgress()));
    RotateTowardDestination();
}

void FlightNavigator::CheckIfStillFlying() {
    if (pathIndex >= static_cast<int>(path.size())) {
        flying = false;
        return;
    }
    if (SegmentProgress() < 1) {
        return;
    }
    ++pathIndex;
    flying = pathIndex < static_cast<int>(path.size());
    if (flying) {
        UpdateMoveTimes();
        UpdateRotationTimes();
    }
}

// A segment of no duration is complete at once, so a repeated waypoint cannot hold the flight forever.
float FlightNavigator::SegmentProgress() const {
    return endMoveTime <= startMoveTime ? 1.0f : engine::InverseLerp(startMoveTime, endMoveTime, Now());
}

// Every advance times its segment from now: a segment that began exactly when the previous one ended would
// otherwise keep the old times and be flown in no time at all.
void FlightNavigator::UpdateMoveTimes() {
    startMoveTime = Now();
    endMoveTime = startMoveTime + Duration(glm::distance(path[pathIndex - 1], path[pathIndex]), speed);
}

void FlightNavigator::UpdateRotationTimes() {
    const int count = static_cast<int>(rotationTargetPoints.size());
    const int k = std::max(1, pathIndex * count / static_cast<int>(path.size()));
    if (rotationTargetPoints[k] == currentRotationTarget) {
        return;
    }
    currentRotationTarget = rotationTargetPoints[k];
    startRotation = node().rotation();
    const glm::vec3 toTarget = currentRotationTarget - node().position();
    // A turn point where the agent already is has no direction to face: the agent keeps its rotation.
    endRotation =
        engine::SquaredLength(toTarget) > 0 ? engine::LookRotation(toTarget, engine::kUp) : startRotation;
    startRotationTime = Now();
    endRotationTime = startRotationTime + Duration(AngleDegrees(startRotation, endRotation), rotationSpeed);
}

void FlightNavigator::RotateTowardDestination() {
    node().SetRotation(
        Nlerp(startRotation, endRotation, engine::InverseLerp(startRotationTime, endRotationTime, Now())));
}

void FlightNavigator::DrawGizmos(engine::Gizmos& gizmos) const {
    gizmos.SetColor({1, 0, 0, 0.25f});
    gizmos.DrawSphere(GetCap(node(), false), radius);
    gizmos.DrawSphere(GetCap(node(), true), radius);
}

engine::Node& FlightNavigator::CheckTransform() {
    if (!checkTransform) {
        checkTransform = &scene().Create("Flight Check Transform").node();
    }
    return *checkTransform;
}

float FlightNavigator::Now() const {
    return time().time();
}

void RegisterFlightNavigatorTypes() {
    engine::RegisterEnum<FlightNavigator::Axis>(
        {{FlightNavigator::Axis::x, "x"}, {FlightNavigator::Axis::y, "y"}, {FlightNavigator::Axis::z, "z"}});
    engine::Register<FlightNavigator>("Mindrel.FlightNavigator")
        .Field("navigation", &FlightNavigator::navigation, "the path provider; found at waking when unset")
        .Field("ai", &FlightNavigator::ai,
               "the agent's brain, whose move requests it flies; found at waking when unset")
        .Field("speed", &FlightNavigator::speed, "flight speed, units a second; set by every move request")
        .Field("rotationSpeed", &FlightNavigator::rotationSpeed,
               "turning speed, degrees a second; set by every move request")
        .Field("center", &FlightNavigator::center, "centre of the agent's capsule in its own space")
        .Field("height", &FlightNavigator::height, "length of the capsule's axis between its cap centres")
        .Field("radius", &FlightNavigator::radius, "the capsule's radius")
        .Field("axis", &FlightNavigator::axis, "the local axis the capsule lies along")
        .Field("flying", &FlightNavigator::flying, "a path is being flown")
        .Field("maxFailureCount", &FlightNavigator::maxFailureCount,
               "rejected paths in a row before a pause of one frame")
        .Operation("SetDestination", &FlightNavigator::SetDestination);
}

}  // namespace Mindrel
