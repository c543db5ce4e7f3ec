#include "game/kit_hooks.h"

#include <gtest/gtest.h>

#include "game/flow/enemy_catch.h"
#include "game/flow/flow_level.h"
#include "game/flow/morv_menu_manager.h"
#include "kit/hud.h"
#include "kit/input_manager.h"
#include "kit/interaction_manager.h"
#include "kit/player_controller.h"
#include "touch/button_sprite.h"

namespace flow_test {
namespace {

using KitHooks = FlowTest;

TEST_F(KitHooks, TheGamesActionsHaveTheirTouchButtons) {
    LoadLevel();
    game::InstallKitHooks();  // again: nothing is bound twice
    const auto* input = kit::InputManager::Instance();
    EXPECT_EQ(input->touchButtonOf(kit::Action::MORV_DROP), "Drop");
    EXPECT_EQ(input->touchButtonOf(kit::Action::MORV_TELEPORT), "Teleport");
    EXPECT_EQ(input->touchButtonOf(kit::Action::MORV_HIDE), "Hide");
    EXPECT_EQ(input->touchButtonOf(kit::Action::MORV_EXPOSE), "Expose");
    EXPECT_EQ(input->touchButtonOf(kit::Action::MORV_MIRROR), "Mirror");
    EXPECT_EQ(kit::InteractionManager::beforeCutSceneBegin.size(), 1u);
}

TEST_F(KitHooks, ACutSceneHidesTheControlsAndStopsTheEnemies) {
    LoadLevel();
    auto* hands = kit::InteractionManager::Instance();
    hands->BeginCutScene(false);
    EXPECT_FALSE(Shown("TouchControls"));
    EXPECT_TRUE(Enemy(0).object().GetComponent<engine::NavMeshAgent>()->isStopped());
    hands->EndCutScene(false);
    EXPECT_TRUE(Shown("TouchControls"));
    EXPECT_FALSE(Enemy(1).object().GetComponent<engine::NavMeshAgent>()->isStopped());
}

TEST_F(KitHooks, ACutSceneWithoutAnEnemyRegistryIsOneLine) {
    LoadLevel();
    world.scene().Destroy(*Object("Flow").GetComponent<game::MorvAiManager>());
    Frames(1);
    kit::InteractionManager::Instance()->BeginCutScene(false);
    EXPECT_EQ(Errors(), 1u);
    EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error,
                                     "InteractionManager on 'Kit': no MorvAiManager in the scene"));
    EXPECT_FALSE(Shown("TouchControls"));
}

TEST_F(KitHooks, TheReticleDrivesTheInteractButton) {
    LoadLevel();
    kit::Hud::onReticleChanged(true);
    EXPECT_TRUE(Shown("InteractBtn"));
    kit::Hud::onReticleChanged(false);
    EXPECT_FALSE(Shown("InteractBtn"));
}

TEST_F(KitHooks, AToggledCrouchSwapsTheCrouchPicture) {
    LoadLevel();
    kit::PlayerController::onCrouchToggled(true);
    EXPECT_EQ(Object("CrouchButton").GetComponent<touch::ButtonSprite>()->sprite().name,
              "sprites/crouch.png");
    kit::PlayerController::onCrouchToggled(false);
    EXPECT_EQ(Object("CrouchButton").GetComponent<touch::ButtonSprite>()->sprite().name, "sprites/stand.png");
}

}  // namespace
}  // namespace flow_test
