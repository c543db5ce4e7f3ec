// The game-over cameras' follower of the catching enemy.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/fault_latch.h"
#include "engine/ref.h"
#include "game/flow/morv_ai.h"

namespace game {

// On each game-over camera: after every frame's updates it moves toward the target of the enemy `index`.
class Morv_Cam_Follow : public engine::Component {
public:
    std::vector<engine::Ref<MorvAI>> MorvAIs;
    // Which enemy's target to follow; negative for none. Shared by all followers, set by the catch.
    static int index;
    float morvrotationDamping = 15;

    void Wake() override;
    void LateUpdate() override;
    void MoveCam(int i);

private:
    engine::FaultLatch badTarget_;
};

void RegisterCamFollowTypes();
void ResetCamFollowStatics();

}  // namespace game
