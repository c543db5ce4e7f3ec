#include "kit/door.h"

#include "engine/math.h"
#include "engine/registration.h"
#include "kit/hud.h"

namespace kit {

void Door::Wake() {
    closedRotation_ = node().localRotation();
    Openable::Wake();
}

void Door::Open() {
    const std::string* refusal = externallyLocked ? &externalLockMessage : locked ? &lockedMessage : nullptr;
    if (!refusal) {
        Openable::Open();
        return;
    }
    if (Hud* hud = Hud::Instance()) {
        hud->ShowMessage(*refusal);
    }
}

bool Door::ExternalUnlock() {
    externallyLocked = false;
    return !isLocked();
}

void Door::Place(float amount) {
    node().SetLocalRotation(closedRotation_ *
                            glm::angleAxis(glm::radians(swingAngle * amount), glm::vec3(0, 1, 0)));
}

bool Door::ClearOfSweep(glm::vec3, glm::vec3&) const {
    return false;
}

void RegisterDoorTypes() {
    engine::Register<Door>("kit.Door")
        .Base<Openable>()
        .Field("swingAngle", &Door::swingAngle)
        .Field("leafWidth", &Door::leafWidth)
        .Field("locked", &Door::locked)
        .Field("lockedMessage", &Door::lockedMessage)
        .Field("externallyLocked", &Door::externallyLocked)
        .Field("externalLockMessage", &Door::externalLockMessage)
        .Operation("Lock", &Door::Lock)
        .Operation("Unlock", &Door::Unlock)
        .Operation("ExternalUnlock", &Door::ExternalUnlock);
}

}  // namespace kit
