/*
 * Checks that events on the kit's side reach the game's objects: key bindings, cut-scenes, the
 * reticle and crouching. The tests set off the event itself, by a key, a call on the interaction
 * manager or a direct call of a static callback, then look at the buttons, pictures and agents
 * that should answer. Except for the key presses, the effects are expected at once, without a
 * frame in between.
 */
#include "game/kit_hooks.h"

#include <gtest/gtest.h>

#include "game/flow/flow_level.h"
#include "game/flow/morv_ai_manager.h"
#include "game/flow/morv_menu_manager.h"
#include "kit/hud.h"
#include "kit/input_manager.h"
#include "kit/interaction_manager.h"
#include "kit/player_controller.h"
#include "touch/button_sprite.h"
#include "touch/keys.h"
#include "touch/touch_input.h"

namespace flow_test {
namespace {

using KitHooks = FlowTest;

// The game's five rows of the binding table, and its key for each reaching the action.
TEST_F(KitHooks, TheGamesActionsHaveTheirRows) {
    LoadLevel();
    game::InstallKitHooks();  // again: nothing is bound twice
    auto* input = kit::InputManager::Instance();
    using kit::Action, kit::ControllerButton;
    using touch::keys::Letter;
    const struct {
        Action action;
        int key;
        const char* touchButton;
        ControllerButton controller;
    } rows[] = {
        {Action::MORV_DROP, Letter('f'), "Drop", ControllerButton::Y},
        {Action::MORV_TELEPORT, Letter('t'), "Teleport", ControllerButton::RightShoulder},
        {Action::MORV_HIDE, Letter('h'), "Hide", ControllerButton::LeftShoulder},
        {Action::MORV_EXPOSE, Letter('x'), "Expose", ControllerButton::DpadUp},
        {Action::MORV_MIRROR, Letter('m'), "Mirror", ControllerButton::Back},
    };
    for (const auto& row : rows) {
        // The table is indexed by the action's numeric value, so its rows must stay in the order
        // of the enum.
        const kit::Binding& bound = input->bindings()[static_cast<size_t>(row.action)];
        EXPECT_EQ(bound.key, row.key) << row.touchButton;
        EXPECT_EQ(input->touchButtonOf(row.action), row.touchButton);
        EXPECT_EQ(bound.controller, row.controller) << row.touchButton;
        touch::SetKey(world, row.key, true);
        Frames(1);
        EXPECT_TRUE(input->GetButtonDown(row.action)) << row.touchButton;
        // GetButtonDown is checked in the frame of the press; the release gets its own frame so
        // that each row starts with its key up.
        touch::SetKey(world, row.key, false);
        Frames(1);
    }
    // The hook list is static, so a second install could add to it; two entries would run the hook
    // twice at each cut-scene.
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
    // Removes only the registry component; the menu manager on the same object stays, so hiding
    // the controls can still work.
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
    // The settings' CrouchBtn field names the canvas, whereas the picture sits on its child, so
    // this also covers finding the button below it.
    EXPECT_EQ(Object("CrouchButton").GetComponent<touch::ButtonSprite>()->sprite().name,
              "sprites/crouch.png");
    kit::PlayerController::onCrouchToggled(false);
    EXPECT_EQ(Object("CrouchButton").GetComponent<touch::ButtonSprite>()->sprite().name, "sprites/stand.png");
}

}  // namespace
}  // namespace flow_test
