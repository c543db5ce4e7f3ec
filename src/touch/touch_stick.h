// An on-screen stick of the touch controls. The window draws it in the object's engine::RectTransform; a
// drag on it is touch::SetStick of its `stick`.
#pragma once

#include "engine/media/widgets.h"
#include "touch/touch_input.h"

namespace touch {

class TouchStick : public engine::OnScreenStick {
public:
    Stick stick = Stick::Move;

    void Drag(glm::vec2 axes) override;
};

void RegisterTouchStickTypes();

}  // namespace touch
