// The game's event timeline: one line per scene loaded, notebook found, lock opened, board answered,
// sighting, catch, reward, enemy gone and back, phase of the run and restart, each reported once. The
// headless runner prints it with the log; the window prints it when the bot plays.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/scene_index.h"
#include "engine/ref.h"

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace app {

using TimelineSink = std::function<void(const std::string& line)>;

// The game time a timeline line is stamped with: "[    1.234]".
std::string Stamp(double seconds);

// Tells a newly loaded scene from the one before, even when the new one takes the old one's memory: it
// holds a reference to the scene's first object, which reads as null once that scene is gone.
class SceneWatch {
public:
    // True the first time it is asked after a scene load.
    bool Changed(engine::World& world);

private:
    engine::Ref<engine::SceneObject> marker_;
};

class Timeline {
public:
    explicit Timeline(TimelineSink say) : say_(std::move(say)) {}
    // Looks at the frame just run; call once per frame.
    void Check(engine::World& world);

private:
    void CheckScene(engine::World& world);
    void CheckObjectives();
    void CheckEnemies();
    void CheckEnemiesBack();
    void CheckPhase();

    TimelineSink say_;
    SceneWatch watch_;
    SceneIndex index_;
    std::string sceneName_;
    int notebooks_ = 0;
    std::vector<bool> locks_;
    bool boardAnswered_ = false;
    std::vector<std::string> enemyStates_;
    std::vector<bool> enemiesShown_;
    int phase_ = 0;
    bool firstChance_ = true;
};

}  // namespace app
