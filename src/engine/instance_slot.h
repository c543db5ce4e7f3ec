// The class-wide `Instance` slot of a single-instance component (a manager): each one stores itself there as
// it wakes, and the last to wake wins. A second one awake in the same scene (a copied managers object)
// splits the game between two managers, so it is one error line naming both objects; the last still wins.
#pragma once

#include "engine/ref.h"

namespace engine {

class Component;

// The error line, when `held` is another component of the scene `waking` belongs to.
void ReportSecondInstance(const Component* held, const Component& waking);

template <class T>
void ClaimInstance(Ref<T>& slot, T& waking) {
    ReportSecondInstance(slot.get(), waking);
    slot = &waking;
}

}  // namespace engine
