/*
 * Follows the level by polling, not by events: each frame it gathers a fresh Progress from the
 * notebook count, lock set, question board and exit door, and compares it with the last one. A
 * difference is announced on the HUD and rewritten into the objectives text. The controls text is
 * rebuilt when the player's device changes. ShowPanel runs last, so it decides visibility from
 * this frame's input.
 */
#include "game/objectives/morv_objectives.h"

#include <algorithm>

#include "engine/media/widgets.h"
#include "engine/registration.h"
#include "engine/scene_object.h"
#include "game/flow/morv_menu_manager.h"
#include "game/objectives/morv_door_unlocker.h"
#include "game/objectives/morv_note_book_manager.h"
#include "game/objectives/morv_questionning_manager.h"
#include "kit/activatable.h"
#include "kit/door.h"
#include "kit/hud.h"
#include "kit/interaction_manager.h"

namespace game {

namespace {

constexpr int kAnswers = MorvQuestionningManager::kQuestionCount;
constexpr const char* kGap = "   ";

std::string OutOf(int count, int of) {
    return std::to_string(count) + " / " + std::to_string(of);
}

// Without a HUD the news is dropped and not kept for later, since Update moves progress_ on either
// way.
void Say(const std::string& news) {
    if (kit::Hud* hud = kit::Hud::Instance()) {
        hud->ShowMessage(news);
    }
}

// How the player walks and looks on the device in their hand; the sticks are the on-screen ones on a
// touch screen.
const char* WalkAndLook(touch::Device device) {
    return device == touch::Device::KeysAndMouse ? "W A S D   walk\nMouse   look around"
                                                 : "Left stick   walk\nRight stick   look around";
}

}  // namespace

void MorvObjectives::Start() {
    // Taken before the first Update, so whatever is already done when the level starts is not
    // announced as news.
    progress_ = Now();
    WriteObjectives(progress_);
    WriteControls(touch::PlayerDevice::lastUsed);
    // Must be set before ShowPanel, which reads it. Starting at game time 10 with ShownAtStart 5,
    // the panel is up while the time is below 15.
    closesAt_ = time().time() + ShownAtStart;
    ShowPanel();
}

void MorvObjectives::Update() {
    const kit::InputManager* input = kit::InputManager::Instance();
    if (input && input->GetButtonDown(kit::Action::MORV_OBJECTIVES)) {
        // Toggles what is on screen, not open_: during the opening seconds the panel is up while
        // open_ is false, and flipping open_ would keep it up instead of closing it. A press while
        // paused leaves the panel up but closed on return to play.
        open_ = !shown_;
        closesAt_ = 0;  // the player takes over from the panel shown at the start
    }
    if (const Progress now = Now(); !(now == progress_)) {
        // Must run before progress_ is overwritten, because it compares the two. A count that
        // falls, as after a reset, rewrites the text but makes no news.
        Announce(now);
        progress_ = now;
        WriteObjectives(now);
    }
    if (touch::PlayerDevice::lastUsed != controlsDevice_) {
        WriteControls(touch::PlayerDevice::lastUsed);
    }
    ShowPanel();
}

// Unset references give defaults: no lock set reads 0 / 0, no board gives no answers, and no door
// counts as locked.
MorvObjectives::Progress MorvObjectives::Now() const {
    Progress now;
    now.notebooks = MorvNoteBookManager::FoundNotebook;
    if (const MorvDoorUnlocker* locks = LockSet.get()) {
        now.locksInAll = static_cast<int>(locks->flags().size());
        now.locks = static_cast<int>(std::count(locks->flags().begin(), locks->flags().end(), true));
    }
    // With no opener there is nothing to unlock, so the chalk counts as taken.
    now.chalkTaken = !BoardOpener || !BoardOpener->locked;
    // The board's index moves on after wrong answers too, so this counts questions answered, not
    // answered correctly.
    now.answers = Board ? std::min(Board->questionIndex(), kAnswers) : 0;
    const kit::Door* exit = NoteBooks ? NoteBooks->ExitDoor.get() : nullptr;
    // Asks the door itself instead of working it out from the counts, so the text follows the
    // door's real state.
    now.exitOpen = exit && !exit->isLocked();
    return now;
}

// The latest news wins the HUD's line: the exit door before a notebook found in the same frame.
void MorvObjectives::Announce(const Progress& now) const {
    if (now.chalkTaken && !progress_.chalkTaken) {
        Say("Chalk taken: write on the board");
    }
    if (now.answers > progress_.answers) {
        Say("Question answered  (" + OutOf(now.answers, kAnswers) + ")");
    }
    // Several steps in one frame make one message with the new total: going from 0 to 2 of 3 locks
    // says "Lock opened  (2 / 3)".
    if (now.locks > progress_.locks) {
        Say("Lock opened  (" + OutOf(now.locks, now.locksInAll) + ")");
    }
    if (now.notebooks > progress_.notebooks) {
        Say("Notebook found  (" + OutOf(now.notebooks, MorvNoteBookManager::kNotebooksToFind) + ")");
    }
    if (now.exitOpen && !progress_.exitOpen) {
        Say("The exit door is open: get out!");
    }
}

void MorvObjectives::WriteObjectives(const Progress& now) {
    // The chalk is tested first, so the questions are not mentioned while the board is still
    // locked.
    const char* board = !now.chalkTaken          ? "find the chalk"
                        : now.answers < kAnswers ? "answer its three questions"
                                                 : "answered";
    objectives_ = std::string("Notebooks") + kGap +
                  OutOf(now.notebooks, MorvNoteBookManager::kNotebooksToFind) + "\nLocks" + kGap +
                  OutOf(now.locks, now.locksInAll) + "\nBoard" + kGap + board + "\nExit door" + kGap +
                  (now.exitOpen ? "open: get out!" : "locked");
    // The string is kept even when no text widget is set, so objectivesText() still answers.
    if (engine::Text* text = ObjectivesText.get()) {
        text->text = objectives_;
    }
}

// A control without a key or button on this device (the examine keys, say, on a controller) is left out.
void MorvObjectives::WriteControls(touch::Device device) {
    // Remembered first, as Update compares against it; otherwise the text would be rebuilt every
    // frame after a change of device.
    controlsDevice_ = device;
    controls_ = WalkAndLook(device);
    const kit::InputManager* input = kit::InputManager::Instance();
    for (const kit::Action action : Controls) {
        // The action's number is the row index, so the binding table needs a row for each listed
        // action, in enum order. Without an input manager only the walk and look lines remain.
        const kit::Binding* row = input ? &input->bindings()[static_cast<size_t>(action)] : nullptr;
        const std::string control = !row ? ""
                                    : device == touch::Device::TouchScreen
                                        ? row->touchButton
                                        : input->ControlName(action, device);
        if (!control.empty()) {
            controls_ += "\n" + control + kGap + row->does;
        }
    }
    if (engine::Text* text = ControlsText.get()) {
        text->text = controls_;
    }
}

// Open while the player keeps it open or for its first seconds, in play only (not behind the question
// board or over an end menu); always beside the pause menu.
void MorvObjectives::ShowPanel() {
    const MorvMenuManager* flow = MorvMenuManager::Instance();
    const kit::InteractionManager* hands = kit::InteractionManager::Instance();
    const RunPhase phase = flow ? flow->phase() : RunPhase::Playing;
    // The question board begins a cut scene when it starts, and that is what hides the panel
    // behind it. open_ is untouched, so a panel the player opened comes back afterwards.
    const bool inPlay = phase == RunPhase::Playing && !(hands && hands->inCutScene());
    shown_ = phase == RunPhase::Paused || (inPlay && (open_ || time().time() < closesAt_));
    engine::SceneObject* panel = Panel.get();
    if (!panel) {
        ReportFault(missingPanel_, *this, "Panel is not set; the objectives are not shown");
    } else if (panel->activeSelf() != shown_) {
        // Called only on a change, so the object is not switched again every frame.
        panel->SetActive(shown_);
    }
}

void RegisterObjectivesTypes() {
    engine::Register<MorvObjectives>("game.MorvObjectives")
        .Field("Panel", &MorvObjectives::Panel)
        .Field("ObjectivesText", &MorvObjectives::ObjectivesText)
        .Field("ControlsText", &MorvObjectives::ControlsText)
        .Field("NoteBooks", &MorvObjectives::NoteBooks)
        .Field("LockSet", &MorvObjectives::LockSet)
        .Field("Board", &MorvObjectives::Board)
        .Field("BoardOpener", &MorvObjectives::BoardOpener)
        .Field("Controls", &MorvObjectives::Controls)
        .Field("ShownAtStart", &MorvObjectives::ShownAtStart);
}

}  // namespace game
