// A small level for the player tests: the shared player rig on a floor, with the canvas's buttons for
// crouching, running, jumping and the mirror.
#pragma once

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "kit/input_manager.h"
#include "kit/look_controller.h"
#include "kit/player.h"
#include "kit/player_controller.h"
#include "support/player_rig.h"
#include "touch/touch.h"

namespace kit_testing {

class PlayerTest : public testing_support::PlayerRigTest {
protected:
    PlayerTest() {
        for (const char* name : {"Crouch", "Run", "Jump", "Mirror"}) {
            AddButton(name);
        }
        input->Bind({kit::Action::MORV_MIRROR, Key('m'), "Mirror", kit::ControllerButton::None, "mirror"});
    }

    engine::SceneObject& AddBox(glm::vec3 centre, glm::vec3 size) {
        return PlayerRigTest::AddBox("Box", centre, size);
    }
    // Walks with the move stick for `seconds`.
    void Walk(glm::vec2 stick, float seconds) {
        touch::SetStick(world, touch::Stick::Move, stick);
        world.RunFor(seconds, 1.0f / 60);
        touch::SetStick(world, touch::Stick::Move, {0, 0});
    }
    glm::vec3 feet() const { return body().position(); }
};

}  // namespace kit_testing
