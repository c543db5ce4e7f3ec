/*
 * Plays a question board as a player would: letters go in through EnterText, ValidateAnswer judges
 * what was typed, and the outcome shows in the picture that belongs to the question. Open builds
 * the board and steps one frame, so the tests begin with the first question asked and the player
 * frozen. From there they check how answers are compared, the one-second wait before the board
 * closes, and the release of the player together with a single hide-out moment. The last tests
 * reach the board through buttons bound by name and give it arrays too short for three questions.
 */
#include "game/objectives/morv_questionning_manager.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "game/player_fixture.h"
#include "kit/interaction_manager.h"
#include "kit/player.h"
#include "kit/player_controller.h"

namespace {

using game::MorvQuestionningManager;

// An eighth of a second is exact in binary, so eight frames add up to exactly one second; the
// closing test counts on that.
constexpr float kFrame = 0.125f;
const engine::Sprite kRight{"sprites/right.png"};
const engine::Sprite kWrong{"sprites/wrong.png"};

// A board on its panel: three question texts (the second and third hidden), three result pictures and
// the typed-answer text. The board opens at the first frame.
class QuestionBoardTest : public game_testing::GamePlayerTest {
protected:
    // Call it once per test, because the question and picture lists are appended to. The board's
    // fields are filled before the step, since the first question is written during that frame.
    MorvQuestionningManager& Open(std::vector<std::string> answers = {"Blue", "42", "Night"}) {
        engine::SceneObject& panel = scene->Create("Board");
        for (int i = 0; i < 3; ++i) {
            engine::SceneObject& question = scene->Create("Question" + std::to_string(i), &panel.node());
            questions.push_back(&question.AddComponent<engine::Text>());
            // With the later questions hidden here, finding one active afterwards proves that the
            // board turned it on.
            question.SetActive(i == 0);
            pictures.push_back(
                &scene->Create("Result" + std::to_string(i), &panel.node()).AddComponent<engine::Image>());
        }
        typed = &scene->Create("Typed", &panel.node()).AddComponent<engine::Text>();
        MorvQuestionningManager& board = panel.AddComponent<MorvQuestionningManager>();
        board.Questions = {"Sky colour?", "The answer?", "When do they hunt?"};
        board.Answers = std::move(answers);
        board.QuestionsField.assign(questions.begin(), questions.end());
        board.AnswersField.assign(pictures.begin(), pictures.end());
        board.CorrectAnswer = kRight;
        board.FalseAnswer = kWrong;
        board.TypedAnswerTxt = typed;
        // The panel also carries the board component, so board.object() tells whether the panel is
        // shown.
        board.NoteBook = &panel;
        world.Step(kFrame);
        return board;
    }

    // Sends one EnterText call per character, so the board has to append: "  Blue " arrives as
    // seven calls.
    static void Type(MorvQuestionningManager& board, const std::string& text) {
        for (const char key : text) {
            board.EnterText(std::string(1, key));
        }
    }
    // Does not clear the text first. It relies on ValidateAnswer emptying it after the previous
    // answer, or two answers would run together.
    static void Answer(MorvQuestionningManager& board, const std::string& text) {
        Type(board, text);
        board.ValidateAnswer();
    }
    // True only while the cut scene and the controller's freeze both hold; false means at least
    // one of them has been lifted.
    bool Frozen() const { return interaction->inCutScene() && player->controller()->frozen(); }

    std::vector<engine::Text*> questions;
    std::vector<engine::Image*> pictures;
    engine::Text* typed = nullptr;
};

TEST_F(QuestionBoardTest, OpensOnTheFirstQuestionWithThePlayerFrozen) {
    MorvQuestionningManager& board = Open();
    EXPECT_EQ(questions[0]->text, "Sky colour?");
    EXPECT_FALSE(questions[1]->object().activeSelf());
    EXPECT_TRUE(Frozen());
    EXPECT_TRUE(engine::Cursor::visible);
    EXPECT_EQ(board.questionIndex(), 0);
}

TEST_F(QuestionBoardTest, AsksTheThreeQuestionsInOrderAndMarksEachAnswer) {
    MorvQuestionningManager& board = Open();
    Type(board, "  Blue ");
    // The blanks stay in the text on screen; they are dropped only for the comparison.
    EXPECT_EQ(typed->text, "  Blue ");
    board.ValidateAnswer();  // blanks at either end do not count
    // No frame is stepped after the confirm, so ValidateAnswer itself marks the picture, empties
    // the text and brings up the next question.
    EXPECT_EQ(pictures[0]->sprite, kRight);
    EXPECT_EQ(typed->text, "");
    EXPECT_TRUE(questions[1]->object().activeSelf());
    EXPECT_EQ(questions[1]->text, "The answer?");

    Answer(board, "43");
    EXPECT_EQ(pictures[1]->sprite, kWrong);
    EXPECT_EQ(questions[2]->text, "When do they hunt?");
    EXPECT_TRUE(questions[0]->object().activeSelf());  // earlier questions stay

    Answer(board, "night");  // letter case counts
    EXPECT_EQ(pictures[2]->sprite, kWrong);
    EXPECT_EQ(pictures[0]->sprite, kRight);
    // The index moves on after wrong answers too, and ends at 3, one past the last question.
    EXPECT_EQ(board.questionIndex(), 3);
}

TEST_F(QuestionBoardTest, ClosesOneSecondOfGameTimeAfterTheThirdAnswer) {
    MorvQuestionningManager& board = Open();
    Answer(board, "Blue");
    Answer(board, "42");
    Answer(board, "Night");
    const double answered = world.time().gameTime;
    // Runs seven frames: the condition holds at offsets 0 to 0.75 s and fails at 0.875 s, where
    // one more frame would reach the full second.
    while (world.time().gameTime + kFrame < answered + 1) {
        world.Step(kFrame);
        Answer(board, "x");  // confirms do nothing now; the keys still type
    }
    // A confirm after the third answer no longer empties the text, so the seven letters pile up.
    EXPECT_EQ(typed->text, std::string(7, 'x'));
    EXPECT_TRUE(Frozen());
    EXPECT_TRUE(board.object().activeSelf());
    EXPECT_EQ(HideOutMoments(), 0);

    // The eighth frame lands exactly on one second after the answer.
    world.Step(kFrame);
    EXPECT_FALSE(board.object().activeSelf());
    EXPECT_FALSE(Frozen());
    EXPECT_FALSE(engine::Cursor::visible);
    EXPECT_EQ(HideOutMoments(), 1);
    // Still right, so the late "x" confirms did not judge the third question again.
    EXPECT_EQ(pictures[2]->sprite, kRight);
}

// CloseUI may be called before any question is answered, and a repeated call must not report a
// second moment.
TEST_F(QuestionBoardTest, ReportsTheHideOutMomentOnceEvenWhenClosedTwice) {
    MorvQuestionningManager& board = Open();
    board.CloseUI();
    board.CloseUI();
    EXPECT_EQ(HideOutMoments(), 1);
    EXPECT_FALSE(Frozen());
}

// A confirm with nothing typed is an answer like any other: the empty text, right only where the expected
// answer is blank.
TEST_F(QuestionBoardTest, AConfirmWithNothingTypedJudgesTheEmptyText) {
    struct Case {
        const char* typed;
        const engine::Sprite& picture;
    };
    MorvQuestionningManager& board = Open({"Blue", "", " \t"});
    // The rows meet the board's three answers in order, and each moves the index on whether it was
    // right or wrong.
    const Case cases[] = {{"", kWrong}, {"   ", kRight}, {"", kRight}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        Answer(board, cases[i].typed);
        EXPECT_EQ(pictures[static_cast<size_t>(i)]->sprite, cases[i].picture);
        EXPECT_EQ(board.questionIndex(), i + 1);
    }
}

TEST_F(QuestionBoardTest, ABlankExpectedAnswerTakesAnEmptyConfirm) {
    MorvQuestionningManager& board = Open({" ", "42", "Night"});
    board.ValidateAnswer();
    EXPECT_EQ(pictures[0]->sprite, kRight);
    EXPECT_EQ(board.questionIndex(), 1);
}

TEST_F(QuestionBoardTest, ClearEmptiesTheTypedAnswer) {
    MorvQuestionningManager& board = Open();
    Type(board, "Bl");
    // Without this the text would become "BlBlue" and be marked wrong.
    board.ClearAnswer();
    Answer(board, "Blue");
    EXPECT_EQ(pictures[0]->sprite, kRight);
}

TEST_F(QuestionBoardTest, OnScreenKeysCallTheBoardByName) {
    MorvQuestionningManager& board = Open();
    const auto key = [&](const std::string& operation, engine::CallArgument argument) {
        auto& button = scene->Create("Key").AddComponent<engine::Button>();
        // The call finds its target by component type name and operation name, so renaming either
        // one on the board breaks scenes bound this way, and this test.
        button.onClick.calls.push_back(
            {&board.object(), "game.MorvQuestionningManager", operation, argument});
        return &button;
    };
    engine::Button* b = key("EnterText", {std::string("Blue")});
    engine::Button* confirm = key("ValidateAnswer", {});
    b->Click();
    confirm->Click();
    EXPECT_EQ(pictures[0]->sprite, kRight);
}

TEST_F(QuestionBoardTest, ShortArraysAreReportedAndTheBoardGoesOn) {
    MorvQuestionningManager& board = Open({"Blue"});
    board.QuestionsField.resize(1);
    // Drops anything logged while opening, so the count at the end covers only the answers.
    world.log().Clear();
    Answer(board, "Blue");  // no second question field
    Answer(board, "42");    // no second answer: judged wrong
    EXPECT_EQ(pictures[1]->sprite, kWrong);
    Answer(board, "Night");
    EXPECT_EQ(board.questionIndex(), 3);
    // A lower bound, since the second and third question fields and the second and third answers
    // are all absent.
    EXPECT_GE(world.log().Count(engine::LogLevel::Error), 3u);
}

}  // namespace
