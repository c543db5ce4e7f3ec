// The bot: a scripted player for headless runs. It plays the level through the touch controls' injection
// point exactly as a person would (sticks to walk and turn, on-screen buttons to interact and hide, menu
// buttons by clicking them) and never moves the player itself. Beside it, the game's event timeline: one
// line per notebook found, lock opened, board answered, sighting, hiding, catch, reward, restart and finish.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "app/options.h"
#include "engine/nav/nav_mesh_path.h"
#include "engine/ref.h"

namespace engine {
class Node;
class Scene;
class SceneObject;
class World;
}  // namespace engine

namespace kit {
class Interactable;
}

namespace app {

std::optional<BotMode> ParseBotMode(std::string_view text);
const char* BotModeName(BotMode mode);

// How a bot run ended: still running, the level finished, game over with no way on, or the bot could not
// go on (no path to what it still has to do).
enum class BotOutcome { Running, Finished, GameOver, GaveUp };
const char* BotOutcomeName(BotOutcome outcome);

using TimelineSink = std::function<void(const std::string& line)>;

// Tells a newly loaded scene from the one before, even when the new one takes the old one's memory: it
// holds a reference to the scene's first object, which reads as null once that scene is gone.
class SceneWatch {
public:
    // True the first time it is asked after a scene load.
    bool Changed(engine::World& world);

private:
    engine::Ref<engine::SceneObject> marker_;
};

// Watches the game after every frame and reports each game event once, as a timeline line.
class GameEvents {
public:
    explicit GameEvents(TimelineSink say) : say_(std::move(say)) {}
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
    const engine::Scene* scene_ = nullptr;
    std::string sceneName_;
    int notebooks_ = 0;
    std::vector<bool> locks_;
    bool boardAnswered_ = false;
    std::vector<std::string> enemyStates_;
    std::vector<bool> enemiesShown_;
    int phase_ = 0;
    bool firstChance_ = true;
};

class Bot {
public:
    Bot(BotMode mode, TimelineSink say) : mode_(mode), say_(std::move(say)) {}

    // Looks at the frame just run and injects the input for the next one.
    void Think(engine::World& world);
    BotOutcome outcome() const { return outcome_; }

private:
    // Something the bot walks to: an interactable to use, or a place to reach.
    struct Goal {
        std::string what;
        engine::Ref<kit::Interactable> use;
        engine::Ref<engine::Node> place;
    };

    void StartLevel();
    void ForgetTheWay(engine::World& world);
    void HandleMenus();
    bool InDanger(engine::World& world) const;
    void Hide(engine::World& world);
    void StayHidden(engine::World& world);
    void GetCaught(engine::World& world);
    void PlayObjectives(engine::World& world);
    bool WayBlocked(engine::World& world) const;
    bool SwitchGoal(engine::World& world);
    void AnswerBoard();
    void PickNextGoal(engine::World& world);
    void WalkTo(engine::World& world, glm::vec3 target, float stopDistance);
    void FaceTowards(engine::World& world, glm::vec3 point, bool pitchToo);
    void PressOnce(engine::World& world, std::string_view button);
    void SetRunning(engine::World& world, bool run);
    void Stop(engine::World& world);
    bool Wait(engine::World& world);
    void GiveUp(const std::string& why);

    BotMode mode_;
    TimelineSink say_;
    BotOutcome outcome_ = BotOutcome::Running;
    SceneWatch watch_;
    const engine::Scene* scene_ = nullptr;
    std::vector<Goal> goals_;
    std::optional<Goal> goal_;
    engine::NavMeshPath path_;
    glm::vec3 pathTarget_{0};
    double nextPlan_ = 0;
    std::string pressed_;
    bool running_ = false;
    bool hidden_ = false;
    bool caught_ = false;  // caught since it last played: a second chance voids its plans
    double calmSince_ = 0;
    double waitingSince_ = -1;
    engine::Ref<engine::Node> hideSpot_;
    double useSince_ = 0;
    glm::vec3 lastPosition_{0};
    double stuckSince_ = 0;
};

// Runs the loaded world for `seconds` of game time on frames of `dt`, the bot thinking before each frame,
// the events checked after it; stops early at the bot's outcome. `sceneLoaded` runs after every scene
// (re)load, for the caller's own followers. Returns the outcome (Running when the time ran out).
BotOutcome RunBot(engine::World& world, BotMode mode, float seconds, float dt, const TimelineSink& say,
                  const std::function<void()>& sceneLoaded);

}  // namespace app
