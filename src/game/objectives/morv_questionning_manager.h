// A board of three typed questions: the player types each answer on on-screen keys and confirms it; the
// board marks it right or wrong with a picture and a sound and asks the next. One second after the third
// answer it closes, gives the controls back and reports a hide-out advert moment. The scene opens a board by
// activating its object for the first time.
#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/media/widgets.h"
#include "engine/ref.h"

namespace engine {
class AudioSource;
class SceneObject;
}  // namespace engine

namespace game {

class MorvQuestionningManager : public engine::Component {
public:
    static constexpr int kQuestionCount = 3;

    std::vector<std::string> Questions;                     // index 0 to 2
    std::vector<std::string> Answers;                       // the expected answers, index 0 to 2
    std::vector<engine::Ref<engine::Text>> QuestionsField;  // entries 1 and 2 start hidden
    std::vector<engine::Ref<engine::Image>> AnswersField;   // each question's result picture
    engine::Sprite CorrectAnswer;
    engine::Sprite FalseAnswer;
    engine::Ref<engine::Text> TypedAnswerTxt;
    engine::Ref<engine::SceneObject> NoteBook;  // the board's panel, hidden when it closes
    // Optional: played as the board marks an answer right or wrong.
    engine::Ref<engine::AudioSource> CorrectSound;
    engine::Ref<engine::AudioSource> FalseSound;

    // A character key: appends the key's own text to the typed answer.
    void EnterText(const std::string& Value);
    // The clear key: empties the typed answer.
    void ClearAnswer();
    // The confirm key: judges the typed answer against the current question (both trimmed, case counts)
    // and moves on. A confirm with nothing typed judges the empty text: wrong, unless the expected answer
    // is blank.
    void ValidateAnswer();
    // Gives the controls back, hides the panel and reports the hide-out moment; once per board.
    void CloseUI();

    const std::string& typedAnswer() const { return TypedAnswerStg; }
    int questionIndex() const { return QuestionIndex; }

    void Start() override;

private:
    void ShowTypedAnswer();
    void AskQuestion();
    void ShowResult(bool right);

    std::string TypedAnswerStg;
    int QuestionIndex = 0;  // the question being asked; 3 when finished
    bool closed_ = false;
};

void RegisterQuestionBoardTypes();

}  // namespace game
