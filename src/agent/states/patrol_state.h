// Walks the agent along an ordered list of patrol points (once, in a loop, back and forth, or at random)
// at a speed scaled by the game's difficulty, and picks where to resume each time it is entered.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "agent/base_state.h"
#include "engine/ref.h"

namespace engine {
class Node;
}

namespace Mindrel {

enum class PatrolMode { Once, Loop, PingPong, Random };
enum class ContinuePatrolMode { Reset, ContinuePrevious, NearestNode, NearestNextNode, Random };

// What a frame reads comes first, within one line: the walk's place, the settings of its step and the
// points.
class PatrolState : public BaseState {
protected:
    int currentPatrolPoint = 0;

public:
    float pointDistanceThreshold = 0.5f;
    PatrolMode patrolMode = PatrolMode::Loop;
    // Count a point as reached only once the agent moves away from it (its look-ahead is farther).
    bool useAccurateCornering = false;

protected:
    std::vector<engine::Ref<engine::Node>> patrolPoints;
    int patrolDirection = 1;

public:
    int corneringError = 10;
    // Its active descendants are the points, in the order of their names compared as text (P1, P10, P2).
    engine::Ref<engine::Node> patrolPointsGroup;
    ContinuePatrolMode continuePatrolMode = ContinuePatrolMode::NearestNextNode;
    engine::Ref<BaseState> patrolEndedState;

    std::string DefaultDisplayName() const override { return "Patrol"; }
    void Wake() override;
    // Without points to walk (no group and no list, or a group without active points) the agent patrols
    // on the spot, with a warning. A group found empty is searched again at the next entry.
    void Init(Mindrels& fsm) override;
    bool Reason(Mindrels& fsm) override;
    void Action(Mindrels& fsm) override;
    void StateEnded(Mindrels& fsm) override;
    // The current point; advances to the next once the agent is within the threshold. A point destroyed
    // meanwhile is skipped, and an index left outside the list starts over at the first point; in both
    // cases the agent holds its place for that frame.
    glm::vec3 GetNextMovement(Mindrels& fsm) override;

    // With a group: its points, from the first. With none: the list is dropped and rebuilt (or warned
    // about) at the next entry.
    virtual void SetPatrolPoints(engine::Node* group);
    // At least two points, or an error line and nothing changes.
    virtual void SetPatrolPoints(const std::vector<engine::Ref<engine::Node>>& newPatrolPoints);
    // Starts over from the first point.
    void ResetPatrol();
    // The point walked to; null when the index is outside the list (or the point was destroyed).
    engine::Node* GetCurrentPatrolTarget() const;
    // The point walked to after that one, as far as it is known: null in the Random mode (drawn when the
    // current point is reached), past the end of a Once patrol, or without a current point.
    engine::Node* GetFollowingPatrolTarget() const;

protected:
    virtual float GetSquarePointDistanceThreshold(float threshold) const;
    virtual bool CheckIfWithinThreshold(glm::vec3 currentPosition, glm::vec3 destination,
                                        float sqrDistanceThreshold) const;
    void GetNextPatrolPoint();

    // Where the state's object was when it woke.
    glm::vec3 previousPosition{0};

private:
    void SortPatrolPoints();
    void EnsurePatrolPoints(Mindrels& fsm);
    void ChooseResumePoint(Mindrels& fsm);
    int NearestPoint(glm::vec3 position) const;
    int StepPast(int index, int& direction) const;
    int pointCount() const { return static_cast<int>(patrolPoints.size()); }

    engine::Ref<engine::Node> rotationHelper;
    // The points are the agent's own node because the group had none.
    bool patrolsOnTheSpot = false;
};

void RegisterPatrolStateTypes();

}  // namespace Mindrel
