// The shipped scenes and the bot that plays them: both scenes load cleanly, the enemies pass each other in
// the level's doorways, broken copies never crash, and bot runs end with a clear outcome and repeat exactly
// for a seed.
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "agent/mindrels.h"
#include "app/headless.h"
#include "app/options.h"
#include "engine/engine.h"
#include "engine/media/widgets.h"
#include "game/adverts/morv_ads_controller.h"
#include "game/flow/morv_menu_manager.h"
#include "game/objectives/morv_note_book_manager.h"
#include "kit/interactable.h"
#include "register_all_types.h"
#include "support/test_world.h"

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct RunResult {
    int code;
    std::string out;
    std::string errors;
};

RunResult RunLevel(app::BotMode bot, uint32_t seed, float seconds,
                   const std::string& scene = "data/scenes/level.json") {
    const testing_support::TempFolder folder;
    app::Options options;
    options.preferences = (folder.path() / "preferences.json").string();
    options.headless = true;
    options.scene = scene;
    options.dataFolder = "data";
    options.seconds = seconds;
    options.seed = seed;
    options.bot = bot;
    hideout::ResetAllStatics();  // a fresh process's class-wide values
    std::ostringstream out, errors;
    const int code = app::RunHeadless(options, out, errors);
    return {code, out.str(), errors.str()};
}

// The run's text without the summary's wall-clock figures.
std::string Timeline(const std::string& output) {
    return output.substr(0, output.rfind(", wall"));
}

size_t Count(const std::string& text, const std::string& line) {
    size_t count = 0;
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) {
        ++count;
    }
    return count;
}

class LevelTest : public testing_support::WorldTest {
protected:
    // Clicks the shown button bound to the flow controller's `operation`, as a player's tap does.
    void ClickButtonCalling(const std::string& operation) {
        std::vector<engine::Button*> buttons;
        world.scene().FindObjectsOfType(buttons);
        for (engine::Button* button : buttons) {
            for (const engine::BoundCall& call : button->onClick.calls) {
                if (call.operation == operation) {
                    button->Click();
                    return;
                }
            }
        }
        ADD_FAILURE() << "no shown button calls " << operation;
    }

    void CaughtForGood() {
        game::MorvNoteBookManager::FoundNotebook = 3;
        game::MorvAdsController::IsFirstChance = false;
        game::MorvMenuManager::Instance()->ShowRewardPanel();  // no second chance left: the game-over menu
        Frames(2);
        ASSERT_EQ(game::MorvMenuManager::Instance()->phase(), game::RunPhase::GameOver);
    }
};

TEST_F(LevelTest, BothShippedScenesLoadWithoutAWarningOrError) {
    for (const char* file : {"data/scenes/menu.json", "data/scenes/level.json"}) {
        const engine::Status loaded = world.LoadScene(file);
        ASSERT_TRUE(loaded.ok()) << loaded.message();
        Frames(3);
        for (const auto& line : world.log().Lines()) {
            EXPECT_EQ(line.level, engine::LogLevel::Info) << file << ": " << line.text;
        }
    }
}

// What the player sees of each thing it can use is what its ray hits: the box its renderers draw lies inside
// its collider, within the physics' margin, so aiming at anything drawn takes it; the collider may reach a
// little past a small model (a hand's breadth of grace), never far.
TEST_F(LevelTest, EveryInteractableIsDrawnWhereItsColliderIs) {
    constexpr float kSlack = 0.08f;  // the physics' margin and a model's bevelled edge
    constexpr float kGrace = 0.25f;  // per side
    ASSERT_TRUE(world.LoadScene("data/scenes/level.json").ok());
    Frames(1);
    std::vector<kit::Interactable*> interactables;
    world.scene().FindObjectsOfType(interactables);
    ASSERT_GE(interactables.size(), 11u) << "seven notebooks, three locks and the chalk at least";
    for (const kit::Interactable* item : interactables) {
        const engine::SceneObject& object = item->object();
        SCOPED_TRACE(object.name());
        const auto* collider = object.GetComponent<engine::Collider>();
        ASSERT_TRUE(collider && !collider->isTrigger) << "nothing for the ray to hit";
        std::vector<engine::Renderer*> renderers;
        object.GetComponentsInChildren(renderers);
        ASSERT_FALSE(renderers.empty()) << "nothing drawn";
        engine::Bounds drawn = renderers.front()->bounds();
        for (const engine::Renderer* renderer : renderers) {
            drawn.Encapsulate(renderer->bounds());
        }
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(drawn.min()[axis], collider->boundsMin()[axis] - kSlack) << "axis " << axis;
            EXPECT_LE(drawn.max()[axis], collider->boundsMax()[axis] + kSlack) << "axis " << axis;
            EXPECT_LE(drawn.min()[axis] - collider->boundsMin()[axis], kGrace) << "axis " << axis;
            EXPECT_LE(collider->boundsMax()[axis] - drawn.max()[axis], kGrace) << "axis " << axis;
        }
    }
}

struct Meeting {
    const char* what;
    glm::vec3 doorway;  // the middle of the doorway, on the floor
    glm::vec3 across;   // the way through it
    float aside;        // how far beside the middle line each enemy starts and ends, on opposite sides
};

// Two enemies meeting in a doorway, one on its way through it each way, head on or crossing, pass each other
// and walk on; neither steers the other into a jamb where both stand for good.
TEST_F(LevelTest, TwoEnemiesMeetingInADoorwayPassEachOther) {
    constexpr float kHalfWay = 2.2f;  // each starts this far before the doorway and stops as far after it
    const Meeting cases[] = {
        {"kitchen, head on", {5, 0, 7.5f}, {1, 0, 0}, 0.05f},
        {"kitchen, crossing", {5, 0, 7.5f}, {1, 0, 0}, 0.7f},
        {"nursery, head on", {6.3f, 0, 10}, {0, 0, 1}, 0.05f},
        {"nursery, crossing", {6.3f, 0, 10}, {0, 0, 1}, 0.7f},
        {"study, head on", {11.3f, 0, 10}, {0, 0, 1}, 0.05f},
        {"study, crossing", {11.3f, 0, 10}, {0, 0, 1}, 0.7f},
        {"library, head on", {15, 0, 7.5f}, {1, 0, 0}, 0.05f},
        {"library, crossing", {15, 0, 7.5f}, {1, 0, 0}, 0.7f},
    };
    for (const Meeting& c : cases) {
        ASSERT_TRUE(world.LoadScene("data/scenes/level.json").ok());
        Frames(1);
        const glm::vec3 beside = glm::cross(c.across, glm::vec3(0, 1, 0)) * c.aside;
        // The enemy walks from `from` to `to` at its patrol's pace, its brain left out.
        const auto walk = [&](const char* name, glm::vec3 from, glm::vec3 to) {
            engine::SceneObject* enemy = world.scene().Find(name);
            enemy->GetComponent<Mindrel::Mindrels>()->SetEnabled(false);
            auto* agent = enemy->GetComponent<engine::NavMeshAgent>();
            agent->speed = 1.8f;
            agent->SetIsStopped(false);
            EXPECT_TRUE(agent->Warp(from)) << c.what;
            EXPECT_TRUE(agent->SetDestination(to)) << c.what;
            return std::pair{enemy, to};
        };
        const std::array walkers{walk("Stalker", c.doorway + c.across * kHalfWay + beside,
                                      c.doorway - c.across * kHalfWay - beside),
                                 walk("Warden", c.doorway - c.across * kHalfWay + beside,
                                      c.doorway + c.across * kHalfWay - beside)};
        world.RunFor(10, 1.0f / 60);
        for (const auto& [enemy, to] : walkers) {
            EXPECT_LT(glm::distance(enemy->node().position(), to), 0.5f) << c.what << ": " << enemy->name();
        }
    }
}

TEST_F(LevelTest, TheBuildListStartsAtTheMenuAndThenTheLevel) {
    ASSERT_TRUE(world.LoadBuildList().ok());
    ASSERT_GE(world.buildList().size(), 2u);
    EXPECT_EQ(world.buildList()[0], "scenes/menu.json");
    EXPECT_EQ(world.buildList()[1], "scenes/level.json");
}

struct BrokenCopy {
    const char* what;
    std::string from;
    std::string to;
};

TEST_F(LevelTest, BrokenCopiesOfTheLevelAreRefusedOrReportedNeverACrash) {
    const std::string level = ReadFile("data/scenes/level.json");
    const BrokenCopy cases[] = {
        {"missing notebook reference", "\"NoteBookCounter\": \"notebook-counter\"",
         "\"NoteBookCounter\": \"no-such-counter\""},
        {"lock index outside its array", "\"operation\": \"UnlockLock\", \"argument\": 2}",
         "\"operation\": \"UnlockLock\", \"argument\": 9}"},
        {"dangling panel", "\"PauseMenu\": \"pause-menu\"", "\"PauseMenu\": \"no-such-panel\""},
    };
    const testing_support::TempFolder folder;
    for (const BrokenCopy& broken : cases) {
        const size_t at = level.find(broken.from);
        ASSERT_NE(at, std::string::npos) << broken.what;
        std::string copy = level;
        copy.replace(at, broken.from.size(), broken.to);
        const auto file = folder.Write("level.json", copy);
        const engine::Status loaded = world.LoadScene(file);
        if (loaded.ok()) {
            Frames(5);  // reported at start-up, at most: the run goes on
        } else {
            EXPECT_NE(loaded.message().find("level.json"), std::string::npos) << loaded.message();
        }
    }
}

TEST_F(LevelTest, RestartAndTheMainMenuWorkFromTheGameOverMenuButtons) {
    ASSERT_TRUE(world.LoadBuildList().ok());
    ASSERT_TRUE(world.LoadSceneByIndex(1).ok());
    Frames(3);
    CaughtForGood();
    ClickButtonCalling("Restart");
    Frames(3);
    EXPECT_EQ(world.scene().name(), "level");
    EXPECT_EQ(game::MorvMenuManager::Instance()->phase(), game::RunPhase::Playing);
    EXPECT_EQ(game::MorvNoteBookManager::FoundNotebook, 0);
    EXPECT_TRUE(game::MorvAdsController::IsFirstChance);

    CaughtForGood();
    ClickButtonCalling("GotoMainMenu");
    Frames(3);
    EXPECT_EQ(world.scene().name(), "menu");
    EXPECT_EQ(game::MorvNoteBookManager::FoundNotebook, 0);
    EXPECT_TRUE(game::MorvAdsController::IsFirstChance);
}

// However the player leaves the level for the main menu, the menu's cursor is shown and free to click with,
// while in the level it is hidden and held for looking around.
TEST_F(LevelTest, TheMainMenuHasAFreeCursorAfterEveryWayBackFromTheLevel) {
    struct Way {
        const char* name;
        std::function<void()> toTheMenuButton;
    };
    const Way ways[] = {
        {"pause, then main menu", [] { game::MorvMenuManager::Instance()->PauseGame(); }},
        {"caught, then main menu from the game-over menu", [this] { CaughtForGood(); }},
        {"finished, then main menu", [] { game::MorvMenuManager::Instance()->FinishLevel(); }},
    };
    ASSERT_TRUE(world.LoadBuildList().ok());
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        ASSERT_TRUE(world.LoadSceneByIndex(1).ok());
        Frames(3);
        EXPECT_FALSE(engine::Cursor::visible);
        EXPECT_TRUE(engine::Cursor::locked);
        way.toTheMenuButton();
        Frames(2);
        EXPECT_TRUE(engine::Cursor::visible) << "a menu of the level is clicked too";
        ClickButtonCalling("GotoMainMenu");
        Frames(3);
        ASSERT_EQ(world.scene().name(), "menu");
        EXPECT_TRUE(engine::Cursor::visible);
        EXPECT_FALSE(engine::Cursor::locked);
    }
}

TEST(LevelRunTest, TheCaughtBotIsCaughtOnceWatchesTheVideoAndComesBackAtTheStart) {
    const RunResult run = RunLevel(app::BotMode::Caught, 1, 40);
    EXPECT_EQ(Count(run.out, "] caught\n"), 1u) << run.out;
    for (const char* line :
         {"bot: watching the rewarded video", "reward: second chance", "gone: Stalker",
          "playing, at the start", "back at its start point: Stalker", "back at its start point: Warden"}) {
        EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
    }
}

TEST(LevelRunTest, AnIdleBotRunsTheLevelToTheEndOfItsTime) {
    const RunResult run = RunLevel(app::BotMode::Idle, 1, 5);
    EXPECT_EQ(run.code, 0) << run.errors;
    EXPECT_NE(run.out.find("outcome: time is up"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("frames 300, game 5.000 s"), std::string::npos) << run.out;
}

TEST(LevelRunTest, TheSameSeedGivesTheSameTimeline) {
    const RunResult first = RunLevel(app::BotMode::Win, 2, 40);
    const RunResult second = RunLevel(app::BotMode::Win, 2, 40);
    EXPECT_EQ(Timeline(first.out), Timeline(second.out));
    EXPECT_NE(first.out.find("notebook found 1/7"), std::string::npos) << first.out;
}

// Three seeds of the win bot: each run must find every notebook, open every lock and leave by
// the exit door to the finish, and report it.
TEST(LevelRunTest, TheWinBotFindsEveryNotebookOpensEveryLockAndFinishes) {
    for (const uint32_t seed : {1u, 2u, 3u}) {
        const RunResult run = RunLevel(app::BotMode::Win, seed, 400);
        EXPECT_EQ(run.code, 0) << run.errors;
        for (const char* line : {"notebook found 7/7", "(3/3)", "board answered", "bot: used exit door",
                                 "] finished\n", "outcome: finished"}) {
            EXPECT_NE(run.out.find(line), std::string::npos) << "seed " << seed << ": " << line << "\n"
                                                             << run.out;
        }
    }
}

// The naive bot plays as a first-time player: on to the objectives without waiting for an enemy to pass,
// and into a hiding place only after one has seen it.
TEST(LevelRunTest, TheNaiveBotGoesForTheObjectivesAndHidesOnlyOnceSeen) {
    const RunResult run = RunLevel(app::BotMode::Naive, 1, 60);
    EXPECT_EQ(run.code, 0) << run.errors;
    EXPECT_NE(run.out.find("bot: used notebook"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("bot: waiting for an enemy to pass"), std::string::npos) << run.out;
    const size_t hid = run.out.find("] hid: ");
    if (hid != std::string::npos) {
        EXPECT_LT(run.out.find("] seen by "), hid) << run.out;
    }
}

// From scene 0 the bot answers the consent popup, presses Start and plays the level it loads.
TEST(LevelRunTest, TheBotGetsThroughTheMenuIntoTheLevel) {
    const RunResult run = RunLevel(app::BotMode::Win, 1, 20, "");
    EXPECT_EQ(run.code, 0) << run.errors;
    const size_t menu = run.out.find("scene: menu");
    const size_t declined = run.out.find("bot: consent declined");
    const size_t start = run.out.find("bot: start pressed");
    const size_t level = run.out.find("scene: level");
    ASSERT_NE(menu, std::string::npos) << run.out;
    ASSERT_NE(declined, std::string::npos) << run.out;
    ASSERT_NE(start, std::string::npos) << run.out;
    ASSERT_NE(level, std::string::npos) << run.out;
    EXPECT_LT(menu, declined);
    EXPECT_LT(declined, start);
    EXPECT_LT(start, level);
    EXPECT_NE(run.out.find("bot: used", level), std::string::npos) << run.out;
}

// A run the bot plays is a simulation: the player's own preferences file is neither read (the consent it
// holds would hide the popup) nor written (with the bot's answer).
TEST(LevelRunTest, TheBotLeavesThePlayersOwnPreferencesAlone) {
    const testing_support::TempFolder config;
    std::filesystem::create_directories(config.path() / "hideout");
    const std::filesystem::path own = config.path() / "hideout" / "preferences.json";
    const std::string granted = R"({"CcpaConsent": 1, "UserConsent": 1})";
    std::ofstream(own) << granted;
    const char* const saved = std::getenv("XDG_CONFIG_HOME");
    const std::string previous = saved ? saved : "";
    setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
    app::Options options;
    options.headless = true;
    options.dataFolder = "data";
    options.seconds = 10;
    hideout::ResetAllStatics();
    std::ostringstream out, errors;
    const int code = app::RunHeadless(options, out, errors);
    saved ? setenv("XDG_CONFIG_HOME", previous.c_str(), 1) : unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(code, 0) << errors.str();
    EXPECT_NE(out.str().find("bot: consent declined"), std::string::npos) << out.str();
    EXPECT_EQ(ReadFile(own.string()), granted);
}

struct Unplayable {
    const char* what;
    const char* scene;
    std::string from;
    std::string to;
    const char* why;  // the bot's give-up line
};

// A level or menu the bot cannot play its way: it says so and why, and the run ends there, before its time.
TEST(LevelRunTest, TheBotGivesUpWithAClearLineWhenTheSceneCannotBePlayedItsWay) {
    const Unplayable cases[] = {
        {"a board with fewer answers than questions", "data/scenes/level.json",
         R"("Answers": ["BLACK", "SEVEN", "DOOR"])", R"("Answers": ["BLACK", "SEVEN"])",
         "bot: giving up: the board has 2 answers for its 3 questions"},
        {"a menu without a Start button", "data/scenes/menu.json",
         R"(,
          {"type": "Application", "operation": "LoadScene", "argument": 1}]})",
         "]}", "bot: giving up: the menu shows no button that starts the level"},
    };
    const testing_support::TempFolder folder;
    for (const Unplayable& c : cases) {
        std::string scene = ReadFile(c.scene);
        const size_t at = scene.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.what;
        scene.replace(at, c.from.size(), c.to);
        const RunResult run = RunLevel(app::BotMode::Win, 1, 300, folder.Write("scene.json", scene).string());
        EXPECT_NE(run.out.find(c.why), std::string::npos) << c.what << "\n" << run.out;
        EXPECT_NE(run.out.find("outcome: gave up"), std::string::npos) << c.what << "\n" << run.out;
    }
}

TEST(LevelRunTest, TheBotGivesUpWithAClearLineWhenANotebookCannotBeReached) {
    // A notebook moved outside the house, where no floor reaches.
    std::string level = ReadFile("data/scenes/level.json");
    const std::string from = "\"position\": [19.0, 0.85, 9.0]";
    const size_t at = level.find(from);
    ASSERT_NE(at, std::string::npos);
    level.replace(at, from.size(), "\"position\": [40.0, 0.85, 40.0]");
    const testing_support::TempFolder folder;
    const RunResult run = RunLevel(app::BotMode::Win, 1, 60, folder.Write("level.json", level).string());
    EXPECT_NE(run.out.find("bot: giving up: no path to notebook Notebook 7"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("outcome: gave up"), std::string::npos) << run.out;
}

}  // namespace
