// A small room for the interaction tests: the shared player rig on a floor (looking along +Z from eye
// height), with the HUD beside the input and interaction managers.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/media/camera.h"
#include "engine/physics/collider.h"
#include "kit/hud.h"
#include "kit/input_manager.h"
#include "kit/interaction_manager.h"
#include "kit/look_controller.h"
#include "kit/player.h"
#include "kit/player_controller.h"
#include "support/player_rig.h"
#include "support/test_world.h"
#include "touch/keys.h"
#include "touch/touch_controls.h"
#include "touch/touch_input.h"

namespace kit_testing {

using testing_support::kEye;

class InteractionTest : public testing_support::WorldTest, protected testing_support::PlayerRig {
protected:
    InteractionTest() : PlayerRig(testing_support::MakePlayerRig(*scene)) {
        hud = &interaction->object().AddComponent<kit::Hud>();
        Frames(1);
    }

    engine::SceneObject& AddBox(const std::string& name, glm::vec3 position,
                                glm::vec3 size = glm::vec3(0.3f)) {
        return testing_support::AddBox(*scene, name, position, size);
    }
    // A box straight ahead of the eye at `distance`, with the component T on it.
    template <class T>
    T& AddAhead(const std::string& name, float distance) {
        return AddBox(name, kEye + glm::vec3(0, 0, distance)).AddComponent<T>();
    }

    // Presses a desktop key for one frame and lets it go in the next.
    void Tap(int key) {
        touch::SetKey(world, key, true);
        Frames(1);
        touch::SetKey(world, key, false);
        Frames(1);
    }
    static int Key(char letter) { return touch::keys::Letter(letter); }

    kit::Hud* hud = nullptr;
};

}  // namespace kit_testing
