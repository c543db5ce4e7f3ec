/*
 * Detects a standing agent from its squared displacement, at limited intervals.
 */
#include "agent/states/movement_check.h"

#include "engine/math.h"

namespace Mindrel {

bool MovementCheck::Stalled(glm::vec3 currentPosition, float now) {
    return now > nextCheckHasMovement && !HasMovement(currentPosition, now);
}

bool MovementCheck::HasMovement(glm::vec3 currentPosition, float now) {
    ScheduleNextCheck(now);
    const float moved = engine::SquaredDistance(previousPosition, currentPosition);
    if (moved >= kStandingSquareDistance) {
        return true;
    }
    // The record starts at -1, so a first displacement of 0 is larger and still passes as
    // movement; a second 0 is not, and reports standing.
    if (moved <= previousNoMovementDistance) {
        return false;
    }
    previousNoMovementDistance = moved;
    return true;
}

}  // namespace Mindrel
