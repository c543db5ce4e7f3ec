// The reset of the lock prompts.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/ref.h"

namespace kit {
class ActivatableInteractable;
}

namespace game {

// Clears the interaction prompts of a set of lock interactables.
class MorvResetInteractinText : public engine::Component {
public:
    std::vector<engine::Ref<kit::ActivatableInteractable>> Locks;

    // Clears the prompts 1 s of game time later.
    void ResetInteractionString();
    // Clears them now.
    void Reset();
};

void RegisterResetInteractinTextTypes();

}  // namespace game
