// A small room for the interaction tests: the shared player rig on a floor (looking along +Z from eye
// height), with the HUD beside the input and interaction managers.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/physics/collider.h"
#include "kit/hud.h"
#include "kit/input_manager.h"
#include "kit/interaction_manager.h"
#include "kit/look_controller.h"
#include "kit/player.h"
#include "kit/player_controller.h"
#include "support/player_rig.h"
#include "touch/touch_input.h"

namespace kit_testing {

using testing_support::kEye;

class InteractionTest : public testing_support::PlayerRigTest {
protected:
    InteractionTest() {
        hud = &interaction->object().AddComponent<kit::Hud>();
        Frames(1);
    }

    engine::SceneObject& AddBox(const std::string& name, glm::vec3 position,
                                glm::vec3 size = glm::vec3(0.3f)) {
        return PlayerRigTest::AddBox(name, position, size);
    }
    // A box straight ahead of the eye at `distance`, with the component T on it.
    template <class T>
    T& AddAhead(const std::string& name, float distance) {
        return AddBox(name, kEye + glm::vec3(0, 0, distance)).AddComponent<T>();
    }

    kit::Hud* hud = nullptr;
};

}  // namespace kit_testing
