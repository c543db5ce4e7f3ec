// The bot: a scripted player for headless runs. It plays the level through the touch controls' injection
// point exactly as a person would (sticks to walk and turn, on-screen buttons to interact and hide, menu
// buttons by clicking them) and never moves the player itself. Beside it, the game's event timeline: one
// line per notebook found, lock opened, board answered, sighting, hiding, catch, reward, restart and finish.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "app/bot/lookout.h"
#include "app/options.h"
#include "engine/nav/nav_mesh_path.h"
#include "engine/ref.h"

namespace engine {
class Button;
class Node;
class Scene;
class SceneObject;
class World;
}  // namespace engine

namespace kit {
class Interactable;
}

namespace Mindrel {
class Mindrels;
}

namespace game {
class MorvDoorUnlocker;
class MorvFinishTrigger;
class MorvNoteBookManager;
class MorvQuestionningManager;
class MorvTeleportTrigger;
}  // namespace game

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

// The scene things the bot and the timeline look at every frame, gathered once when a scene loads instead
// of searched for each frame. The lists hold hidden things too; each query keeps what is shown now.
class SceneIndex {
public:
    void Gather(const engine::Scene& scene);

    // The enemies in play, in scene order; the list is reused from call to call.
    const std::vector<Mindrel::Mindrels*>& Enemies();
    // Every enemy of the scene, those out of play too.
    const std::vector<Mindrel::Mindrels*>& AllEnemies();
    // The shown hiding spots; the list is reused from call to call.
    const std::vector<game::MorvTeleportTrigger*>& Spots();
    // The shown button whose click calls `operation` (with the text `argument`, when one is given).
    engine::Button* ButtonCalling(std::string_view operation, const std::string* argument = nullptr) const;
    // Clicks that button, as a tap does; false when none is shown.
    bool Click(std::string_view operation, const std::string* argument = nullptr) const;

    game::MorvNoteBookManager* notebooks() const;
    game::MorvDoorUnlocker* lockSet() const;
    game::MorvQuestionningManager* board() const;
    game::MorvFinishTrigger* finish() const;

private:
    std::vector<engine::Ref<Mindrel::Mindrels>> enemies_;
    std::vector<engine::Ref<game::MorvTeleportTrigger>> spots_;
    std::vector<engine::Ref<engine::Button>> buttons_;
    engine::Ref<game::MorvNoteBookManager> notebooks_;
    engine::Ref<game::MorvDoorUnlocker> lockSet_;
    engine::Ref<game::MorvQuestionningManager> board_;
    engine::Ref<game::MorvFinishTrigger> finish_;
    std::vector<Mindrel::Mindrels*> shownEnemies_;
    std::vector<Mindrel::Mindrels*> allEnemies_;
    std::vector<game::MorvTeleportTrigger*> shownSpots_;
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

        // Where the bot stands to use it, or the place itself.
        glm::vec3 StandPoint() const;
    };

    void StartScene(const engine::Scene& scene);
    void PlayMenu(engine::World& world);
    void ForgetTheWay(engine::World& world);
    void HandleMenus();
    bool Hunted();
    void Hide(engine::World& world);
    engine::Ref<engine::Node> SafestHidingPlace(engine::World& world, glm::vec3 here);
    void StayHidden(engine::World& world);
    void GetCaught(engine::World& world);
    void PlayObjectives(engine::World& world);
    void LookOut(engine::World& world);
    bool SafeWayTo(engine::World& world, const Goal& goal, float foresight);
    bool SwitchGoal(engine::World& world);
    std::optional<size_t> NearestGoal(engine::World& world, bool safeOnly);
    void AnswerBoard();
    void PickNextGoal(engine::World& world);
    void WalkTo(engine::World& world, glm::vec3 target, float stopDistance);
    void Plan(engine::World& world, glm::vec3 here, glm::vec3 target, bool held);
    bool GivesUpStuck(glm::vec3 here, double now);
    void FaceTowards(engine::World& world, glm::vec3 point, bool pitchToo);
    void PressOnce(engine::World& world, std::string_view button);
    void SetRunning(engine::World& world, bool run);
    float Speed() const;
    void Stop(engine::World& world);
    void GiveUp(const std::string& why);

    BotMode mode_;
    TimelineSink say_;
    BotOutcome outcome_ = BotOutcome::Running;
    SceneWatch watch_;
    SceneIndex index_;
    Lookout lookout_;
    bool startPressed_ = false;
    uint64_t sceneFrame_ = 0;  // the frame count when the scene was loaded
    std::vector<Goal> goals_;
    std::optional<Goal> goal_;
    engine::NavMeshPath path_;
    engine::NavMeshPath way_;  // the lookout's plans, kept apart from the way the bot walks
    size_t nextCorner_ = 0;
    bool pushing_ = false;  // the bot pushed the move stick last frame
    int heldFrames_ = 0;
    glm::vec3 lastStep_{0};
    glm::vec3 pathTarget_{0};
    double nextPlan_ = 0;
    double nextLookout_ = 0;
    std::string pressed_;
    bool running_ = false;
    bool waiting_ = false;
    bool hidden_ = false;
    bool caught_ = false;  // caught since it last played: a second chance voids its plans
    double calmSince_ = 0;
    engine::Ref<engine::Node> hideSpot_;
    double useSince_ = 0;
    double lastUse_ = 0;  // when it last used a goal
    glm::vec3 lastPosition_{0};
    double stuckSince_ = 0;
};

// Runs the loaded world for `seconds` of game time on frames of `dt`, the bot thinking before each frame,
// the events checked after it; stops early at the bot's outcome. `sceneLoaded` runs after every scene
// (re)load, for the caller's own followers. Returns the outcome (Running when the time ran out).
BotOutcome RunBot(engine::World& world, BotMode mode, float seconds, float dt, const TimelineSink& say,
                  const std::function<void()>& sceneLoaded);

}  // namespace app
