// The stall test of the states that walk an agent somewhere (seek, step back, wander).
#pragma once

#include <glm/glm.hpp>

namespace Mindrel {

// At most once per second of game time it looks at the agent's displacement over the last frame: a
// displacement below a millimetre that is no larger than the largest such displacement already recorded means
// the agent stands. The first standing sample only records itself, so a stopped agent is released at its
// second test.
struct MovementCheck {
    static constexpr float checkHasMovementFrequency = 1.0f;
    // Squared displacement below which a frame counts as standing (0.001², as a float).
    static constexpr float kStandingSquareDistance = 1.0000001e-6f;

    // Position of the agent at the end of the owner's last action.
    glm::vec3 previousPosition{0};
    float previousNoMovementDistance = -1;
    float nextCheckHasMovement = 0;

    void ScheduleNextCheck(float now) { nextCheckHasMovement = now + checkHasMovementFrequency; }
    // Runs the test when it is due (strictly after nextCheckHasMovement); true when it finds the agent
    // standing.
    bool Stalled(glm::vec3 currentPosition, float now);
    // The test itself; schedules the next one.
    bool HasMovement(glm::vec3 currentPosition, float now);
};

}  // namespace Mindrel
