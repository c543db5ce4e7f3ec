/*
 * Runs a typed quiz as a small state machine around QuestionIndex. Start shows the first question
 * and begins a cut scene; key presses build up TypedAnswerStg, and ValidateAnswer judges it,
 * clears it and moves the index on. After the last question a delayed CloseUI ends the cut scene,
 * hides the panel and calls the advert controller. Missing scene entries are reported and skipped,
 * so the quiz can still reach its end.
 */
#include "game/objectives/morv_questionning_manager.h"

#include <cctype>
#include <string_view>

#include "engine/faults.h"
#include "engine/media/audio_source.h"
#include "engine/registration.h"
#include "game/adverts/morv_ads_controller.h"
#include "kit/interaction_manager.h"

namespace game {

namespace {

constexpr float kCloseDelay = 1.0f;

// Returns a view into the caller's text, so that text must outlive the result. Inner blanks stay:
// " 4 2 " becomes "4 2".
std::string_view Trimmed(std::string_view text) {
    // std::isspace is undefined for negative values, which a plain char can hold for non-ASCII
    // text, hence the cast.
    const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// The board's arrays must hold an entry per question; a short one is a scene fault, reported each time
// the board needs the entry.
template <class T>
const T* At(const engine::Component& board, const std::vector<T>& list, int index, const char* field) {
    // Only the upper end is checked, so the index must not be negative; callers pass
    // QuestionIndex, which starts at 0 and only grows.
    if (index < static_cast<int>(list.size())) {
        return &list[static_cast<size_t>(index)];
    }
    ReportFault(board, std::string(field) + " has no entry " + std::to_string(index));
    return nullptr;
}

template <class T>
T* Widget(const engine::Component& board, const std::vector<engine::Ref<T>>& list, int index,
          const char* field) {
    const engine::Ref<T>* entry = At(board, list, index, field);
    // A missing entry was already reported by At; this reports an entry that exists but points to
    // nothing. The caller gets null in both cases.
    if (entry && !*entry) {
        ReportFault(board, std::string(field) + " entry " + std::to_string(index) + " is not set");
    }
    return entry ? entry->get() : nullptr;
}

}  // namespace

void MorvQuestionningManager::Start() {
    AskQuestion();
    if (auto* interaction = Need<kit::InteractionManager>(*this)) {
        interaction->BeginCutScene(true);
    }
}

void MorvQuestionningManager::EnterText(const std::string& Value) {
    TypedAnswerStg += Value;
    ShowTypedAnswer();
}

void MorvQuestionningManager::ClearAnswer() {
    TypedAnswerStg.clear();
    ShowTypedAnswer();
}

void MorvQuestionningManager::ValidateAnswer() {
    // Ignores confirms during the delay before closing, which would otherwise read past the last
    // question and schedule a second close.
    if (QuestionIndex >= kQuestionCount) {
        return;
    }
    const std::string* expected = At(*this, Answers, QuestionIndex, "Answers");
    // Judged before the text is cleared and the index moves, since ShowResult uses QuestionIndex
    // to pick the picture. Without an expected answer the result is wrong.
    ShowResult(expected && Trimmed(TypedAnswerStg) == Trimmed(*expected));
    ClearAnswer();
    ++QuestionIndex;
    if (QuestionIndex >= kQuestionCount) {
        // The string matches the operation name registered below; keep the two the same. The delay
        // leaves the last result on screen for a moment.
        Invoke("CloseUI", kCloseDelay);
        return;
    }
    AskQuestion();
}

void MorvQuestionningManager::CloseUI() {
    // CloseUI is also a registered operation, so it can run before the delayed call does. The flag
    // keeps EndCutScene matched to the single BeginCutScene in Start.
    if (closed_) {
        return;
    }
    closed_ = true;
    if (auto* interaction = Need<kit::InteractionManager>(*this)) {
        interaction->EndCutScene(true);
    }
    if (Has(*this, NoteBook, "NoteBook")) {
        NoteBook->SetActive(false);
    }
    if (auto* ads = Need<MorvAdsController>(*this)) {
        ads->ShowAdsOnHideOut();
    }
}

void MorvQuestionningManager::ShowTypedAnswer() {
    if (Has(*this, TypedAnswerTxt, "TypedAnswerTxt")) {
        TypedAnswerTxt->text = TypedAnswerStg;
    }
}

void MorvQuestionningManager::AskQuestion() {
    const std::string* question = At(*this, Questions, QuestionIndex, "Questions");
    engine::Text* field = Widget(*this, QuestionsField, QuestionIndex, "QuestionsField");
    if (question && field) {
        // Activates this question's field without hiding earlier ones, so answered questions stay
        // visible beside their results.
        field->object().SetActive(true);
        field->text = *question;
    }
}

void MorvQuestionningManager::ShowResult(bool right) {
    if (engine::Image* picture = Widget(*this, AnswersField, QuestionIndex, "AnswersField")) {
        picture->sprite = right ? CorrectAnswer : FalseAnswer;
    }
    // An unset sound is skipped without a fault, unlike the picture, which Widget reports.
    if (engine::AudioSource* sound = (right ? CorrectSound : FalseSound).get()) {
        sound->Play();
    }
}

void RegisterQuestionBoardTypes() {
    engine::Register<MorvQuestionningManager>("game.MorvQuestionningManager")
        .Field("Questions", &MorvQuestionningManager::Questions)
        .Field("Answers", &MorvQuestionningManager::Answers)
        .Field("QuestionsField", &MorvQuestionningManager::QuestionsField)
        .Field("AnswersField", &MorvQuestionningManager::AnswersField)
        .Field("CorrectAnswer", &MorvQuestionningManager::CorrectAnswer)
        .Field("FalseAnswer", &MorvQuestionningManager::FalseAnswer)
        .Field("TypedAnswerTxt", &MorvQuestionningManager::TypedAnswerTxt)
        .Field("NoteBook", &MorvQuestionningManager::NoteBook)
        .Field("CorrectSound", &MorvQuestionningManager::CorrectSound)
        .Field("FalseSound", &MorvQuestionningManager::FalseSound)
        .Operation("EnterText", &MorvQuestionningManager::EnterText)
        .Operation("ClearAnswer", &MorvQuestionningManager::ClearAnswer)
        .Operation("ValidateAnswer", &MorvQuestionningManager::ValidateAnswer)
        .Operation("CloseUI", &MorvQuestionningManager::CloseUI);
}

}  // namespace game
