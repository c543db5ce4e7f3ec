// The doors of a hiding place: on the volume inside it, they swing open toward the room as the player is put
// in or comes out (the teleport enters or leaves the volume), stay open a moment and shut again.
#pragma once

#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class Node;
}

namespace game {

class HidingDoors : public engine::Component {
public:
    engine::Ref<engine::Node> LeftDoor;   // hinged on its left: opens by turning -openAngle about up
    engine::Ref<engine::Node> RightDoor;  // hinged on its right: opens by +openAngle
    float openAngle = 100;                // degrees, fully open
    float swingSeconds = 0.3f;            // game time from shut to fully open, and back
    float openSeconds = 0.8f;             // how long they stay fully open

    // How far open the doors are: 0 shut, 1 fully open.
    float opening() const { return opening_; }

    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    void Open(const engine::Collider& other);
    void Turn() const;

    float opening_ = 0;
    double shutAt_ = -1;  // game time at which the doors start to shut
};

void RegisterHidingDoorTypes();

}  // namespace game
