// A small level for the game flow tests, written as a scene file so that every field goes through the
// loader: the kit's managers, the player and camera, the panels and buttons, the flow controller with the
// enemy registry, music player, settings and advert controller, a finish area and two enemies, each with
// a brain ("Watch" first, then "Idle"), animator, navigation agent, trigger volume and game-over camera.
#pragma once

#include <string>
#include <string_view>

#include "engine/engine.h"
#include "support/test_world.h"

namespace game {
class MorvAI;
class MorvMenuManager;
}  // namespace game

namespace flow_test {

struct LevelOptions {
    float lookSensitivity = 2;
    bool playerStart = true;
    bool rewardedVideoFills = true;
    bool interstitialFills = false;
};

class FlowTest : public testing_support::WorldTest {
protected:
    FlowTest();

    // Loads the level and runs its first frame (wake, start).
    void LoadLevel(const LevelOptions& options = {});
    // Frames of 1/20 s of real time (the game time follows the time scale).
    void RealSeconds(float seconds);

    // Any object of the current scene by name, active or not; fails the test when there is none.
    engine::SceneObject& Object(std::string_view name);
    bool Shown(std::string_view name) { return Object(name).activeSelf(); }
    game::MorvMenuManager& Menu();
    game::MorvAI& Enemy(int index);
    // Puts the player inside enemy `index`'s trigger volume; the next frame reports the contact.
    void TouchEnemy(int index);
    // Whether the enemy's animator plays (or blends into) `state`.
    bool Animating(int index, std::string_view state);
    // Presses and releases Esc, a frame each.
    void PressPause();
    // Whether the run holds the player: a cut-scene running, the touch controls hidden, every enemy stopped.
    bool Held();
    size_t Errors() { return world.log().Count(engine::LogLevel::Error); }

    testing_support::TempFolder data;
};

}  // namespace flow_test
