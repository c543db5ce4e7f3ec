// Transitions on a key going down or up in the current frame, asked of the engine's input by key code
// (letter keys are their lower-case character codes: E is 101), which the touch controls feed.
#pragma once

#include <string>

#include "agent/base_trigger.h"

namespace Mindrel {

inline constexpr int kKeyCodeE = 101;

class KeyDownTrigger : public BaseTrigger {
public:
    int keycode = kKeyCodeE;

    std::string DefaultDisplayName() const override { return "Key Down"; }
    bool Evaluate(Mindrels& fsm) override;
};

class KeyUpTrigger : public BaseTrigger {
public:
    int keycode = kKeyCodeE;

    std::string DefaultDisplayName() const override { return "Key Up"; }
    bool Evaluate(Mindrels& fsm) override;
};

void RegisterKeyTriggerTypes();

}  // namespace Mindrel
