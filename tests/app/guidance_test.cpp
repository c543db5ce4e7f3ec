// What the shipped level tells a first-time player: each notebook is taken where it is drawn, with the key
// to press named; a use that does not happen says why; the objectives panel counts what is done and opens
// on its key and beside the pause menu; the end menus tell the run.
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/media/widgets.h"
#include "game/flow/morv_ai_manager.h"
#include "game/flow/morv_menu_manager.h"
#include "game/flow/morv_run_summary.h"
#include "game/objectives/morv_door_unlocker.h"
#include "game/objectives/morv_note_book_manager.h"
#include "game/objectives/morv_objectives.h"
#include "game/objectives/morv_questionning_manager.h"
#include "kit/activatable.h"
#include "kit/door.h"
#include "kit/hud.h"
#include "kit/interaction_manager.h"
#include "kit/player.h"
#include "kit/player_controller.h"
#include "support/test_world.h"
#include "touch/keys.h"
#include "touch/touch_input.h"

namespace {

class GuidanceTest : public testing_support::WorldTest {
protected:
    GuidanceTest() {
        EXPECT_TRUE(world.LoadBuildList().ok());
        EXPECT_TRUE(world.LoadSceneByIndex(1).ok());
        Frames(2);
        objectives = world.scene().FindObjectOfType<game::MorvObjectives>();
        EXPECT_NE(objectives, nullptr);
    }

    kit::ActivatableInteractable& Usable(const std::string& name) {
        for (const auto& object : world.scene().objects()) {
            if (object->name() == name) {
                if (auto* usable = object->GetComponent<kit::ActivatableInteractable>()) {
                    return *usable;
                }
            }
        }
        ADD_FAILURE() << "no interactable named " << name;
        throw std::runtime_error("missing interactable");
    }
    // The player uses it, as a press of Interact while it is in reach does.
    void Use(kit::Interactable& target) {
        target.Interact(*kit::InteractionManager::Instance());
        Frames(1);
    }
    void Tap(char letter) {
        touch::SetKey(world, touch::keys::Letter(letter), true);
        Frames(1);
        touch::SetKey(world, touch::keys::Letter(letter), false);
        Frames(1);
    }
    // The player stands `distance` in front of the interactable, looking at the middle of what is drawn.
    void StandBefore(const kit::Interactable& target, float distance) {
        const engine::Bounds drawn = target.object().GetComponent<engine::Renderer>()->bounds();
        const glm::vec3 front = target.node().forward();
        kit::Player* player = kit::Player::Instance();
        player->node().SetPosition(glm::vec3(drawn.center.x, 0, drawn.center.z) +
                                   glm::normalize(glm::vec3(front.x, 0, front.z)) * distance);
        player->controller()->MorvTeleport(drawn.center);
        Frames(2);
    }
    std::string Message() const { return kit::Hud::Instance()->message(); }

    game::MorvObjectives* objectives = nullptr;
};

// Aimed at the middle of what is drawn from where a player stands to take it, the reticle is on the
// notebook and the prompt names the key; the key takes it.
TEST_F(GuidanceTest, EveryNotebookIsTakenAtTheFirstTryWhereItIsDrawn) {
    for (int number = 1; number <= 7; ++number) {
        kit::ActivatableInteractable& notebook = Usable("Notebook " + std::to_string(number));
        SCOPED_TRACE(notebook.object().name());
        StandBefore(notebook, 0.9f);
        EXPECT_EQ(kit::InteractionManager::Instance()->interactableInReach(), &notebook);
        EXPECT_EQ(kit::Hud::Instance()->prompt(), "E  Take the notebook");
        Tap('e');
        EXPECT_EQ(game::MorvNoteBookManager::FoundNotebook, number);
        EXPECT_EQ(Message(), "Notebook found  (" + std::to_string(number) + " / 7)");
    }
}

TEST_F(GuidanceTest, AUseThatDoesNotHappenSaysWhy) {
    kit::ActivatableInteractable& slate = Usable("Question Board Face");
    Use(slate);
    EXPECT_EQ(Message(), "Needs the chalk");
    EXPECT_FALSE(world.scene().FindObjectOfType<game::MorvQuestionningManager>()) << "the board stays shut";

    auto* exit = world.scene().FindObjectOfType<kit::Door>();
    ASSERT_NE(exit, nullptr);
    Use(*exit);
    EXPECT_EQ(Message(), "Open every lock to leave");
    EXPECT_FALSE(exit->isOpen());
}

TEST_F(GuidanceTest, TheObjectivesPanelCountsWhatIsDone) {
    EXPECT_EQ(objectives->objectivesText(),
              "Notebooks   0 / 7\nLocks   0 / 3\nBoard   find the chalk\n"
              "Exit door   locked");
    Use(Usable("Notebook 3"));
    Use(Usable("Hall Lock"));
    EXPECT_EQ(Message(), "Lock opened  (1 / 3)");
    Use(Usable("Chalk"));
    EXPECT_EQ(Message(), "Chalk taken: write on the board");
    EXPECT_NE(objectives->objectivesText().find("Notebooks   1 / 7\nLocks   1 / 3\nBoard   answer its three"),
              std::string::npos)
        << objectives->objectivesText();

    Use(Usable("Question Board Face"));
    auto* board = world.scene().FindObjectOfType<game::MorvQuestionningManager>();
    ASSERT_NE(board, nullptr) << "the board is open";
    for (int answered = 1; answered <= 3; ++answered) {
        board->ValidateAnswer();
        Frames(1);
        EXPECT_EQ(Message(), "Question answered  (" + std::to_string(answered) + " / 3)");
    }
    EXPECT_NE(objectives->objectivesText().find("Board   answered"), std::string::npos);

    game::MorvNoteBookManager::FoundNotebook = 7;
    for (const char* lock : {"Nursery Lock", "Study Lock"}) {
        Use(Usable(lock));
    }
    world.RunFor(1, 1.0f / 60);
    EXPECT_NE(objectives->objectivesText().find("Notebooks   7 / 7\nLocks   3 / 3"), std::string::npos);
    EXPECT_NE(objectives->objectivesText().find("Exit door   open: get out!"), std::string::npos);
    EXPECT_EQ(Message(), "The exit door is open: get out!");
}

// Open for the level's first seconds, then on its key, and always beside the pause menu; never over the
// question board or an end menu. It lists the controls the keyboard gives.
TEST_F(GuidanceTest, TheObjectivesPanelOpensOnItsKeyAndBesideThePauseMenu) {
    game::MorvMenuManager& flow = *game::MorvMenuManager::Instance();
    EXPECT_TRUE(objectives->panelShown()) << "open at the start";
    EXPECT_NE(objectives->controlsText().find("W A S D   walk\nMouse   look around\nE   interact"),
              std::string::npos)
        << objectives->controlsText();
    EXPECT_NE(objectives->controlsText().find("H   hide"), std::string::npos);
    EXPECT_NE(objectives->controlsText().find("O   show the objectives and controls"), std::string::npos);
    Tap('o');
    EXPECT_FALSE(objectives->panelShown()) << "its key closes it";
    flow.PauseGame();
    Frames(1);
    EXPECT_TRUE(objectives->panelShown()) << "beside the pause menu";
    flow.ResumeGame();
    Frames(1);
    EXPECT_FALSE(objectives->panelShown());
    Tap('o');
    EXPECT_TRUE(objectives->panelShown()) << "its key opens it again";
    Use(Usable("Chalk"));
    Use(Usable("Question Board Face"));
    EXPECT_FALSE(objectives->panelShown()) << "not over the question board";
}

TEST_F(GuidanceTest, TheEndMenusTellTheRunsTimeCatchesAndNotebooks) {
    game::MorvMenuManager& flow = *game::MorvMenuManager::Instance();
    game::MorvAiManager::Instance()->Enabling(false);  // nobody catches the player meanwhile
    world.RunFor(65, 1.0f / 60);
    Use(Usable("Notebook 6"));
    flow.OnPlayerCaught();  // caught once, the second chance taken at once
    Frames(1);
    flow.GiveReward();
    world.RunFor(1, 1.0f / 60);
    flow.FinishLevel();
    Frames(1);
    const auto* summary = world.scene().FindObjectOfType<game::MorvRunSummary>();
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->summary(), "Time 1:06     Caught 1     Notebooks 1 / 7");
    for (const auto& text : summary->Texts) {
        ASSERT_TRUE(text);
        EXPECT_EQ(text->text, summary->summary());
    }
}

}  // namespace
