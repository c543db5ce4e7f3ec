// The shared player rig as the game's levels have it: the input manager with the game's five actions bound
// to their buttons, and an advert controller whose hide-out moments can be counted.
#pragma once

#include "engine/engine.h"
#include "game/adverts/morv_ads_controller.h"
#include "kit/input_manager.h"
#include "support/player_rig.h"

namespace game_testing {

class GamePlayerTest : public testing_support::PlayerRigTest {
protected:
    GamePlayerTest() {
        input->BindTouchButton(kit::Action::MORV_DROP, "Drop");
        input->BindTouchButton(kit::Action::MORV_TELEPORT, "Teleport");
        input->BindTouchButton(kit::Action::MORV_HIDE, "Hide");
        input->BindTouchButton(kit::Action::MORV_EXPOSE, "Expose");
        input->BindTouchButton(kit::Action::MORV_MIRROR, "Mirror");
        auto& ads = scene->Create("Ads").AddComponent<game::MorvAdsController>();
        ads.HideOutAdsFrequency = 0;  // the moment runs its gate and counts, and shows nothing
    }

    // Hide-out moments reported since the first frame (the counter starts at 1).
    static int HideOutMoments() { return game::MorvAdsController::AdsIncrementHideout - 1; }
};

}  // namespace game_testing
