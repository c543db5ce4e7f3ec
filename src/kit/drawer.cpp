/*
 * Slides a drawer between its closed position and that position plus slideOffset, and finds where
 * a player in its path must stand. Wake stores the closed position that Place and ClearOfSweep
 * both start from, and calls Openable::Wake only if the settings are valid.
 */
#include "kit/drawer.h"

#include "engine/node.h"
#include "engine/registration.h"
#include "kit/setting_checks.h"

namespace kit {

void Drawer::Wake() {
    closedPosition_ = node().localPosition();
    if (SettingsValid(*this, {{slideOffset != glm::vec3(0), "slideOffset must not be zero"},
                              {clearance >= 0, "clearance must not be negative"}})) {
        Openable::Wake();
    }
}

void Drawer::Place(float amount) {
    node().SetLocalPosition(closedPosition_ + slideOffset * amount);
}

bool Drawer::ClearOfSweep(glm::vec3 position, glm::vec3& clearPosition) const {
    const engine::Node* parent = node().parent();
    const auto world = [parent](glm::vec3 local) { return parent ? parent->TransformPoint(local) : local; };
    const glm::vec3 closed = world(closedPosition_);
    // Subtracting two transformed points cancels the parent's translation but keeps its rotation
    // and scale, giving the slide in world axes.
    glm::vec3 slide = world(closedPosition_ + slideOffset) - closed;
    slide.y = 0;
    const float length = glm::length(slide);
    // A purely vertical slide covers no ground, and dividing by its length would fail.
    if (length == 0) {
        return false;
    }
    const glm::vec3 direction = slide / length;
    glm::vec3 offset = position - closed;
    offset.y = 0;
    const float along = glm::dot(offset, direction);
    const float beside = glm::length(offset - direction * along);
    const float clearAlong = length + clearance;
    if (along < 0 || along >= clearAlong || beside >= clearance) {
        return false;
    }
    // Pushes the player along the slide only, keeping the sideways offset. With a slide of 0.4 and
    // clearance 0.5, a player 0.3 along and 0.2 beside moves 0.6 to reach 0.9.
    clearPosition = position + direction * (clearAlong - along);
    return true;
}

void RegisterDrawerTypes() {
    engine::Register<Drawer>("kit.Drawer")
        .Base<Openable>()
        .Field("slideOffset", &Drawer::slideOffset)
        .Field("clearance", &Drawer::clearance);
}

}  // namespace kit
