// The bot: a scripted player for headless runs and for the window's --bot. It plays the level through the
// touch controls' injection point exactly as a person would (sticks to walk and turn, on-screen buttons to
// interact and hide, menu buttons by clicking them) and never moves the player itself.
//
// What it does is one mode at a time: through the menus into the level (Menu); from one notebook, lock and
// board to the next and out by the exit (Objectives); to a hiding place away from an enemy (Fleeing); in it
// until the way out is safe (Hidden); up to an enemy, to be caught once (BeingCaught); nothing more, once the
// level is finished, the game is over or it cannot go on (Halted).
//
// Played naive, as a first-time player does, it goes the shortest way to the nearest objective without a
// look out for the enemies, notices one that hunts it only within kNoticeDistance, runs to the nearest
// hiding place then and comes out once none hunts or searches.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "app/bot/lookout.h"
#include "app/bot/walking.h"
#include "app/driver.h"
#include "app/hands.h"
#include "app/options.h"
#include "app/scene_index.h"
#include "app/timeline.h"
#include "engine/nav/nav_mesh_path.h"
#include "engine/ref.h"

namespace engine {
class Node;
class Scene;
class World;
}  // namespace engine

namespace kit {
class Interactable;
}

namespace app {

class Bot : public Driver {
public:
    // Plays to win, or with BotMode::Caught lets the first enemy catch it and then plays to win, or plays
    // naive. Its menu clicks go through `hands`, which must outlive it.
    Bot(BotMode plan, TimelineSink say, Hands& hands)
        : caughtFirst_(plan == BotMode::Caught), naive_(plan == BotMode::Naive), say_(std::move(say)), hands_(hands) {}

    void Think(engine::World& world) override;
    const char* ended() const override;

private:
    static constexpr float kLookEvery = 0.25f;  // seconds of game time between looks at what enemies will see
    static constexpr float kMenuPatience = 2.0f;    // seconds of real time a menu may take to show its Start
    static constexpr float kNoticeDistance = 5.0f;  // metres within which a naive player notices a hunter

    enum class Mode { Menu, Objectives, Fleeing, Hidden, BeingCaught, Halted };
    // How its play ended: not yet, the level finished, game over with no way on, or it could not go on.
    enum class Outcome { Playing, Finished, GameOver, GaveUp };

    // Something the bot walks to: an interactable to use, or a place to reach.
    struct Goal {
        std::string what;
        engine::Ref<kit::Interactable> use;
        engine::Ref<engine::Node> place;

        // Where the bot stands to use it, or the place itself.
        glm::vec3 StandPoint() const;
    };

    // bot.cpp: the modes, the menus and the catch.
    void Enter(Mode next);
    Mode PlayingMode() const;
    void StartScene(engine::World& world);
    void PlayMenu(engine::World& world);
    void HandleMenus();
    void ForgetTheWay(engine::World& world);
    void GetCaught(engine::World& world);
    void WalkTo(engine::World& world, glm::vec3 target, float stopDistance);
    std::string Heading() const;
    void PressOnce(engine::World& world, std::string_view button);
    void GiveUp(const std::string& why);

    // objectives.cpp: the goals, and the lookout on the way to them.
    void GatherGoals(const engine::Scene& scene);
    void PlayObjectives(engine::World& world);
    void LookOut(engine::World& world);
    bool SafeWayTo(engine::World& world, const Goal& goal, float foresight);
    bool SwitchGoal(engine::World& world);
    std::optional<size_t> NearestGoal(engine::World& world, bool safeOnly);
    void PickNextGoal(engine::World& world);
    void AnswerBoard();

    // hiding.cpp: fleeing, hiding and coming out.
    bool Hunted();
    // Hunted, as far as the bot can tell: naive, only by an enemy near by.
    bool NoticesHunter();
    void Flee(engine::World& world);
    engine::Ref<engine::Node> HidingPlace(engine::World& world, glm::vec3 here);
    engine::Ref<engine::Node> SafestHidingPlace(engine::World& world, glm::vec3 here);
    engine::Ref<engine::Node> NearestHidingPlace(engine::World& world, glm::vec3 here);
    void StayHidden(engine::World& world);

    const bool caughtFirst_;
    const bool naive_;
    TimelineSink say_;
    Hands& hands_;
    Mode mode_ = Mode::Menu;
    Outcome outcome_ = Outcome::Playing;
    SceneWatch watch_;
    SceneIndex index_;
    Lookout lookout_;
    Legs legs_;
    std::string pressed_;     // the button pressed last frame, released before the next
    bool plansVoid_ = false;  // caught since it last played: a second chance voids its plans
    // Menu
    bool startPressed_ = false;
    uint64_t sceneFrame_ = 0;    // the frame count when the scene was loaded
    double sceneStartedAt_ = 0;  // and the real time
    // Objectives
    std::vector<Goal> goals_;
    std::optional<Goal> goal_;
    engine::NavMeshPath way_;  // the lookout's plans, kept apart from the way the bot walks
    bool waiting_ = false;     // for an enemy to pass
    double nextLookout_ = 0;
    double useSince_ = 0;
    double lastUse_ = 0;  // when it last used a goal
    // Fleeing and Hidden
    engine::Ref<engine::Node> hideSpot_;
    double calmSince_ = 0;
};

// The driver for a bot mode: none for idle.
std::unique_ptr<Driver> MakeBot(BotMode mode, TimelineSink say, Hands& hands);

}  // namespace app
