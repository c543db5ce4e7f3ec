// A padlock of the level's lock set drawn apart from its lock: once its lock is open it drops from the hasp,
// tumbling, and lies on the floor. Drawing only: the lock itself (its collider and prompt) stays as it was.
#pragma once

#include <glm/gtc/quaternion.hpp>

#include "engine/component.h"
#include "engine/ref.h"

namespace game {

class MorvDoorUnlocker;

class PadlockFall : public engine::Component {
public:
    engine::Ref<MorvDoorUnlocker> Unlocker;  // the lock set
    int lockIndex = 0;                       // which of its locks this padlock hangs on
    float floorHeight = 0.05f;               // where the padlock's origin comes to rest

    // Whether it has left its hasp, and whether it lies on the floor.
    bool falling() const { return speed_ > 0 || landed_; }
    bool landed() const { return landed_; }

    void Start() override;
    void Update() override;

private:
    bool LockOpen() const;

    glm::quat rest_{1, 0, 0, 0};  // its placement on the hasp
    float startHeight_ = 0;
    float speed_ = 0;
    bool landed_ = false;
};

void RegisterPadlockTypes();

}  // namespace game
