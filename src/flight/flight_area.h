// A box of air space that flying agents may use; it only shows in the debug view.
#pragma once

#include <glm/glm.hpp>

#include "engine/component.h"

namespace Mindrel {

class FlightArea : public engine::Component {
public:
    static constexpr float defaultSize = 10;

    glm::vec3 size{defaultSize};

    // A translucent cyan box of `size` at the area's position.
    void DrawGizmos(engine::Gizmos& gizmos) const override;
};

void RegisterFlightAreaTypes();

}  // namespace Mindrel
