/*
 * Builds the advert tests' controller and flow controller, running a frame after each so that it
 * has started before a test uses it.
 */
#include "game/adverts/advert_test_support.h"

namespace advert_testing {

game::MorvAdsController& AdvertTest::AddController() {
    auto& controller = scene->Create("Adverts").AddComponent<game::MorvAdsController>();
    world.Step(0.25f);
    return controller;
}

game::MorvMenuManager& AdvertTest::AddMenu() {
    auto& menu = scene->Create("Menu").AddComponent<game::MorvMenuManager>();
    // Going through the members' addresses gives every panel pointer an object of its own.
    for (auto* panel : {&menu.RewardPanel, &menu.GameOverMenu, &menu.PauseMenu, &menu.TheEndMenu,
                        &menu.TouchControlsCanvas, &menu.InteractBtn, &menu.DropBtn, &menu.PauseBtnAndHUD}) {
        *panel = &scene->Create("Panel");
    }
    menu.Sensitivity = &scene->Create("Sensitivity").AddComponent<engine::Slider>();
    world.Step(0.25f);
    menu.RewardPanel->SetActive(true);
    return menu;
}

}  // namespace advert_testing
