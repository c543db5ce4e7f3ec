// A swinging door: turns about its hinge (the object's origin and up axis) by swingAngle when open. Two
// locks keep it shut: its own, which the player may meet and game code may lift, and an external lock that
// only code opens (ExternalUnlock). Each refusal shows its message on the HUD and plays lockedSound.
#pragma once

#include <string>

#include <glm/gtc/quaternion.hpp>

#include "kit/openable.h"

namespace kit {

class Door : public Openable {
public:
    float swingAngle = 90;  // degrees about the up axis; the sign picks the side it opens to; not 0
    float leafWidth = 1;    // from the hinge to the far edge, along the door's local +X
    bool locked = false;
    std::string lockedMessage = "Locked";
    bool externallyLocked = false;
    std::string externalLockMessage = "Locked";
    engine::AudioClipPtr lockedSound;  // the handle rattling

    // Refused while either lock holds, showing that lock's message.
    void Open() override;
    void Lock() { locked = true; }
    void Unlock() { locked = false; }
    // Clears the external lock; returns whether that unlocked it, which for this door it always does.
    bool ExternalUnlock();
    bool isLocked() const { return locked || externallyLocked; }

    void Wake() override;

protected:
    void Place(float amount) override;
    bool ClearOfSweep(glm::vec3 position, glm::vec3& clearPosition) const override;

private:
    glm::quat closedRotation_{1, 0, 0, 0};
};

void RegisterDoorTypes();

}  // namespace kit
