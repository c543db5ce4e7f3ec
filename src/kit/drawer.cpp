#include "kit/drawer.h"

#include "engine/registration.h"

namespace kit {

void Drawer::Wake() {
    closedPosition_ = node().localPosition();
    Openable::Wake();
}

void Drawer::Place(float amount) {
    node().SetLocalPosition(closedPosition_ + slideOffset * amount);
}

bool Drawer::ClearOfSweep(glm::vec3, glm::vec3&) const {
    return false;
}

void RegisterDrawerTypes() {
    engine::Register<Drawer>("kit.Drawer")
        .Base<Openable>()
        .Field("slideOffset", &Drawer::slideOffset)
        .Field("clearance", &Drawer::clearance);
}

}  // namespace kit
