// The shared player rig as the game's levels have it: the input manager with the game's five actions bound
// to their buttons, and an advert controller whose hide-out moments can be counted.
#pragma once

#include "engine/engine.h"
#include "game/adverts/morv_ads_controller.h"
#include "game/kit_hooks.h"
#include "support/player_rig.h"

namespace game_testing {

class GamePlayerTest : public testing_support::PlayerRigTest {
protected:
    GamePlayerTest() {
        game::AddGameBindings(*input);
        auto& ads = scene->Create("Ads").AddComponent<game::MorvAdsController>();
        ads.HideOutAdsFrequency = 0;  // the moment runs its gate and counts, and shows nothing
    }

    // Hide-out moments reported since the first frame (the counter starts at 1).
    static int HideOutMoments() { return game::MorvAdsController::AdsIncrementHideout - 1; }
};

}  // namespace game_testing
