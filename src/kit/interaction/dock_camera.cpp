/*
 * Blends the camera between its own placement and a dock point by one progress value from 0 to 1.
 * Dock saves the way home and sets the target; each Step then raises progress while docked or
 * lowers it after an undock, until the camera is back home.
 */
#include "kit/interaction/dock_camera.h"

#include <algorithm>

#include "engine/node.h"

namespace kit {

void DockCamera::Dock(const engine::Node& camera, engine::Node& dockPoint) {
    // A Dock during a trip keeps the first saved placement, since the camera now stands somewhere
    // along the way.
    if (!docking()) {
        homePosition_ = camera.localPosition();
        homeRotation_ = camera.localRotation();
    }
    dockPoint_ = &dockPoint;
    docked_ = true;
}

bool DockCamera::Step(engine::Node& camera, float step) {
    if (!docking()) {
        return false;
    }
    const engine::Node* dockPoint = dockPoint_.get();
    progress_ = dockPoint && docked_ ? std::min(1.0f, progress_ + step) : std::max(0.0f, progress_ - step);
    if (progress_ == 0 || !dockPoint) {
        // Home again, or the dock point is gone: the camera returns to its own place at once.
        camera.SetLocalPosition(homePosition_);
        camera.SetLocalRotation(homeRotation_);
        progress_ = 0;
        docked_ = false;
        dockPoint_ = nullptr;
        return true;
    }
    const engine::Node* parent = camera.parent();
    // Home is worked out in world space at each step, so the blend follows a parent that moves.
    const glm::vec3 homePosition = parent ? parent->TransformPoint(homePosition_) : homePosition_;
    const glm::quat homeRotation = parent ? parent->rotation() * homeRotation_ : homeRotation_;
    camera.SetPositionAndRotation(glm::mix(homePosition, dockPoint->position(), progress_),
                                  glm::slerp(homeRotation, dockPoint->rotation(), progress_));
    return false;
}

}  // namespace kit
