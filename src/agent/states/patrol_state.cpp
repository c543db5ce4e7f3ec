/*
 * Leads an agent from point to point of a list and decides which point comes next. The list comes
 * from the group's active descendants or from SetPatrolPoints, and Init makes sure it is not empty
 * before an index into it is chosen. Each Action asks GetNextMovement for the current point, which
 * on arrival also advances currentPatrolPoint through GetNextPatrolPoint and StepPast. Index and
 * direction persist between visits, and an index equal to the number of points is the sign by
 * which Reason ends a Once patrol.
 */
#include "agent/states/patrol_state.h"

#include <algorithm>
#include <limits>

#include "agent/mindrels.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "engine/math.h"
#include "engine/node.h"
#include "engine/random.h"
#include "engine/registration.h"
#include "engine/scene.h"

namespace Mindrel {

namespace {

void CollectActiveDescendants(const engine::Node& node, std::vector<engine::Ref<engine::Node>>& out) {
    for (engine::Node* child : node.children()) {
        // An inactive child hides its whole subtree, since the recursion goes only through active
        // ones.
        if (child->object().activeInHierarchy()) {
            out.emplace_back(child);
            CollectActiveDescendants(*child, out);
        }
    }
}

}  // namespace

void PatrolState::Wake() {
    BaseState::Wake();
    previousPosition = node().position();
    // Otherwise the first Init collects the points, if the list is still empty.
    if (isEnabled) {
        SortPatrolPoints();
    }
}

void PatrolState::Init(Mindrels& fsm) {
    // Has to come before ChooseResumePoint, which takes a remainder by the number of points and so
    // needs at least one.
    EnsurePatrolPoints(fsm);
    if (!rotationHelper) {
        engine::SceneObject& helper = scene().Create("RotationHelper", &fsm.node());
        helper.node().SetLocalPosition({0, 0, 1});
        rotationHelper = helper.node();
    }
    ChooseResumePoint(fsm);
    fsm.RotateAgent(rotationHelper.get(), rotationSpeed);
    fsm.PlayAudio();
}

void PatrolState::EnsurePatrolPoints(Mindrels& fsm) {
    if (!patrolPointsGroup) {
        if (patrolPoints.empty()) {
            log().Warning("The variable 'patrolPointsGroup' is unassigned for the 'Patrol' state on " +
                          fsm.object().name());
            // The agent stands on these points already, so without accurate cornering each Action
            // advances the index and a Once patrol soon ends.
            patrolPoints = {fsm.node(), fsm.node()};
        }
        return;
    }
    if (patrolPoints.empty() || patrolsOnTheSpot) {
        SortPatrolPoints();
    }
    patrolsOnTheSpot = patrolPoints.empty();
    if (patrolsOnTheSpot) {
        log().Warning("The patrol point group '" + patrolPointsGroup->name() +
                      "' has no active points for the 'Patrol' state on " + fsm.object().name());
        patrolPoints = {fsm.node(), fsm.node()};
    }
}

void PatrolState::ChooseResumePoint(Mindrels& fsm) {
    switch (continuePatrolMode) {
        case ContinuePatrolMode::Reset:
            currentPatrolPoint = 0;
            patrolDirection = 1;
            break;
        case ContinuePatrolMode::ContinuePrevious:
            // Keeps index and direction; GetNextMovement copes with an index the list no longer
            // has.
            break;
        case ContinuePatrolMode::NearestNode:
            currentPatrolPoint = NearestPoint(fsm.node().position());
            break;
        case ContinuePatrolMode::NearestNextNode:
            // The remainder wraps the last point to the first: with 4 points and index 3 nearest,
            // the patrol resumes at 0.
            currentPatrolPoint = (NearestPoint(fsm.node().position()) + 1) % pointCount();
            break;
        case ContinuePatrolMode::Random:
            currentPatrolPoint = random().Range(0, pointCount());
            break;
    }
}

int PatrolState::NearestPoint(glm::vec3 position) const {
    float best = std::numeric_limits<float>::infinity();
    int bestIndex = 0;
    for (int i = 0; i < pointCount(); ++i) {
        const engine::Node* point = patrolPoints[i].get();
        // The best distance so far serves as the threshold and shrinks with each closer point, so
        // of equally near points the first wins; if none passes, the result stays 0.
        if (point && CheckIfWithinThreshold(position, point->position(), best)) {
            best = engine::SquaredDistance(position, point->position());
            bestIndex = i;
        }
    }
    return bestIndex;
}

bool PatrolState::Reason(Mindrels& fsm) {
    // Action leaves the index at pointCount() after the last point. That has to be seen here
    // before another Action, because GetNextMovement sets an index outside the list back to 0. An
    // empty list ends a Once patrol as well, since 0 is not below 0.
    if (patrolMode != PatrolMode::Once || currentPatrolPoint < pointCount()) {
        return true;
    }
    // Without this, an entry with ContinuePrevious would end again at once.
    currentPatrolPoint = 0;
    fsm.ChangeActiveState(patrolEndedState.get());
    return false;
}

void PatrolState::Action(Mindrels& fsm) {
    fsm.MoveAgent(GetNextMovement(fsm), movementSpeed * difficulty, rotationSpeed, nullptr);
}

void PatrolState::StateEnded(Mindrels&) {}

glm::vec3 PatrolState::GetNextMovement(Mindrels& fsm) {
    const glm::vec3 agent = fsm.node().position();
    const engine::Node* point = GetCurrentPatrolTarget();
    if (!point) {
        if (currentPatrolPoint >= 0 && currentPatrolPoint < pointCount()) {
            GetNextPatrolPoint();
        } else {
            currentPatrolPoint = 0;
        }
        return agent;
    }
    const glm::vec3 target = point->position();
    if (CheckIfWithinThreshold(agent, target, GetSquarePointDistanceThreshold(pointDistanceThreshold))) {
        // Only the index moves on; this frame still heads for the point just reached.
        GetNextPatrolPoint();
    }
    return target;
}

float PatrolState::GetSquarePointDistanceThreshold(float threshold) const {
    return threshold * threshold;
}

bool PatrolState::CheckIfWithinThreshold(glm::vec3 currentPosition, glm::vec3 destination,
                                         float sqrDistanceThreshold) const {
    const float squareDistance = engine::SquaredDistance(currentPosition, destination);
    if (!useAccurateCornering) {
        return squareDistance < sqrDistanceThreshold;
    }
    // Example: deltaTime 0.02, speed 5, difficulty 1 and corneringError 10 look 1 unit ahead.
    // Facing a point 0.4 away, the look-ahead lies 0.6 beyond it, farther off than the agent
    // itself, so the point can count as reached. From 0.6 away it lies only 0.4 beyond, and the
    // agent keeps going.
    const glm::vec3 lookAhead =
        node().forward() * time().deltaTime * movementSpeed * difficulty * static_cast<float>(corneringError);
    return squareDistance < sqrDistanceThreshold &&
           squareDistance < engine::SquaredDistance(currentPosition + lookAhead, destination);
}

// The point after `index`, walking in `direction`, by the non-random modes; `direction` turns at an end of
// a ping-pong patrol.
int PatrolState::StepPast(int index, int& direction) const {
    const int count = pointCount();
    const int next = index + direction;
    switch (patrolMode) {
        case PatrolMode::Once:
        case PatrolMode::Random:
            // In a Once patrol this may be count, one past the list, which Reason takes as the
            // end.
            return next;
        case PatrolMode::Loop:
            return next % count;
        case PatrolMode::PingPong:
            // The far end is returned twice, the near end once: with 3 points the walk goes 0, 1,
            // 2, 2, 1, 0, 1.
            if (direction == 1 && next == count) {
                direction = -1;
                return count - 1;
            }
            if (next <= 0) {
                // Below 0 only with a single point walked backwards: it turns round instead of leaving the
                // list.
                direction = 1;
                return 0;
            }
            return next;
    }
    return next;
}

void PatrolState::GetNextPatrolPoint() {
    const int reached = currentPatrolPoint;
    const int count = pointCount();
    if (count == 0) {
        currentPatrolPoint = 0;
        return;
    }
    if (patrolMode != PatrolMode::Random) {
        currentPatrolPoint = StepPast(currentPatrolPoint, patrolDirection);
        return;
    }
    currentPatrolPoint = 0;
    // The redraw can end only if there is a second point to draw; a single point is simply kept.
    if (count >= 2) {
        do {
            currentPatrolPoint = random().Range(0, count);
        } while (currentPatrolPoint == reached);
    }
}

void PatrolState::SortPatrolPoints() {
    if (!patrolPointsGroup) {
        return;
    }
    // CollectActiveDescendants appends, so the old points have to go first.
    patrolPoints.clear();
    CollectActiveDescendants(*patrolPointsGroup, patrolPoints);
    // Stable, so points of equal name keep the depth-first order in which they were collected.
    std::stable_sort(patrolPoints.begin(), patrolPoints.end(),
                     [](const engine::Ref<engine::Node>& a, const engine::Ref<engine::Node>& b) {
                         return a->name() < b->name();
                     });
}

void PatrolState::SetPatrolPoints(engine::Node* group) {
    if (!group) {
        // An earlier group stays set, so the next Init collects its points again.
        patrolPoints.clear();
        return;
    }
    patrolPointsGroup = group;
    SortPatrolPoints();
    patrolsOnTheSpot = false;
    ResetPatrol();
}

void PatrolState::SetPatrolPoints(const std::vector<engine::Ref<engine::Node>>& newPatrolPoints) {
    if (newPatrolPoints.size() < 2) {
        log().Error("In order to set patrol points, the array must contain at least two points");
        return;
    }
    patrolPoints = newPatrolPoints;
    // Left set, the flag would make the next Init replace this list with the group's points.
    patrolsOnTheSpot = false;
    ResetPatrol();
}

void PatrolState::ResetPatrol() {
    // One step from -1 lands on 0 in the ordered modes. In Random mode any point can be drawn, as
    // no index equals -1.
    currentPatrolPoint = -1;
    patrolDirection = 1;
    GetNextPatrolPoint();
}

engine::Node* PatrolState::GetFollowingPatrolTarget() const {
    if (patrolMode == PatrolMode::Random || !GetCurrentPatrolTarget()) {
        return nullptr;
    }
    // A copy, so looking ahead does not turn the real patrol. With 3 points, index 2 and direction
    // 1, a ping-pong patrol gives 2 again on the first step and 1 on the second.
    int direction = patrolDirection;
    int following = StepPast(currentPatrolPoint, direction);
    if (following == currentPatrolPoint) {
        following = StepPast(following, direction);  // a ping-pong patrol turns at its end on the spot
    }
    return following >= 0 && following < pointCount() ? patrolPoints[following].get() : nullptr;
}

engine::Node* PatrolState::GetCurrentPatrolTarget() const {
    if (currentPatrolPoint < 0 || currentPatrolPoint >= pointCount()) {
        return nullptr;
    }
    return patrolPoints[currentPatrolPoint].get();
}

void RegisterPatrolStateTypes() {
    engine::RegisterEnum<PatrolMode>({{PatrolMode::Once, "Once"},
                                      {PatrolMode::Loop, "Loop"},
                                      {PatrolMode::PingPong, "PingPong"},
                                      {PatrolMode::Random, "Random"}});
    engine::RegisterEnum<ContinuePatrolMode>({{ContinuePatrolMode::Reset, "Reset"},
                                              {ContinuePatrolMode::ContinuePrevious, "ContinuePrevious"},
                                              {ContinuePatrolMode::NearestNode, "NearestNode"},
                                              {ContinuePatrolMode::NearestNextNode, "NearestNextNode"},
                                              {ContinuePatrolMode::Random, "Random"}});
    engine::Register<PatrolState>("Mindrel.PatrolState")
        .Base<BaseState>()
        .Field("pointDistanceThreshold", &PatrolState::pointDistanceThreshold,
               "distance at which a point counts as reached")
        .Field("patrolMode", &PatrolState::patrolMode,
               "how the next point is chosen: once through, loop, back and forth, or at random")
        .Field("useAccurateCornering", &PatrolState::useAccurateCornering,
               "count a point as reached only once the agent moves away from it")
        .Field("corneringError", &PatrolState::corneringError, "look-ahead factor of the cornering test")
        .Field("patrolPointsGroup", &PatrolState::patrolPointsGroup,
               "node whose descendants are the patrol points, in order")
        .Field("continuePatrolMode", &PatrolState::continuePatrolMode, "where the patrol resumes on entry")
        .Field("patrolEndedState", &PatrolState::patrolEndedState,
               "state switched to when a Once patrol ends")
        .Operation("ResetPatrol", &PatrolState::ResetPatrol);
}

}  // namespace Mindrel
