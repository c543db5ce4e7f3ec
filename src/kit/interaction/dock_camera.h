// The camera's trip to a dock point and back: from its own place on the player to the dock point's
// placement, and home again after an undock, over the manager's dockSeconds.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/ref.h"

namespace engine {
class Node;
}

namespace kit {

class DockCamera {
public:
    // Whether the view is at a dock point or on its way to or from one.
    bool docking() const { return docked_ || progress_ > 0; }
    // Wanted at the dock point (the view may still be on its way).
    bool docked() const { return docked_; }

    // Sends the view to `dockPoint`; the camera's own placement is kept from before the first dock.
    void Dock(const engine::Node& camera, engine::Node& dockPoint);
    void Undock() { docked_ = false; }
    // Moves the camera `step` of the whole way on; true when that brought it home (or its dock point went).
    bool Step(engine::Node& camera, float step);

private:
    engine::Ref<engine::Node> dockPoint_;
    bool docked_ = false;
    float progress_ = 0;         // 0 at the camera's own place, 1 at the dock point
    glm::vec3 homePosition_{0};  // the camera's local placement before docking
    glm::quat homeRotation_{1, 0, 0, 0};
};

}  // namespace kit
