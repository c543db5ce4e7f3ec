// An on-screen stick of the touch controls. The window draws it in the object's engine::RectTransform and
// turns drags on it into touch::SetStick for its `stick`.
#pragma once

#include "engine/component.h"
#include "touch/touch_input.h"

namespace touch {

class TouchStick : public engine::Component {
public:
    Stick stick = Stick::Move;
};

void RegisterTouchStickTypes();

}  // namespace touch
