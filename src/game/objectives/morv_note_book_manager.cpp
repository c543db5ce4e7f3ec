/*
 * Counts found notebooks, shows the count, and opens the exit door once the locks are open and
 * enough notebooks are found. NoteBookFound raises the count; Update polls both statics until the
 * door reports success.
 */
#include "game/objectives/morv_note_book_manager.h"

#include "engine/registration.h"

namespace game {

namespace {
constexpr const char* kNotebooksMissingMessage = "Find All NoteBooks";
}  // namespace

int MorvNoteBookManager::FoundNotebook = 0;
bool MorvNoteBookManager::LocksUnlocked = false;

void MorvNoteBookManager::NoteBookFound(const std::string& notebook) {
    if (!notebook.empty()) {
        if (std::ranges::find(countedNotebooks_, notebook) != countedNotebooks_.end()) {
            ReportFault(*this, "notebook \"" + notebook + "\" was found before; not counted again");
            return;
        }
        countedNotebooks_.push_back(notebook);
    }
    ++FoundNotebook;
    ShowCount();
}

void MorvNoteBookManager::Start() {
    ShowCount();
}

void MorvNoteBookManager::Update() {
    if (ExitDoorUnlocked || !LocksUnlocked) {
        return;
    }
    kit::Door* door = ExitDoor.get();
    // Checked after the LocksUnlocked test, so an unset door is reported only once the locks are
    // open.
    if (!door) {
        ReportFault(missingDoor_, *this, "ExitDoor is not set; the exit cannot open");
        return;
    }
    // Seven or more: a level with an eighth notebook would otherwise never open its exit.
    if (FoundNotebook >= kNotebooksToFind) {
        // Stores the door's answer, so a refused unlock is tried again on the next frame.
        ExitDoorUnlocked = door->ExternalUnlock();
        return;
    }
    // Reached when the locks are open but notebooks are lacking; until then this class leaves the
    // door's message alone.
    if (!StringUpdated) {
        door->externalLockMessage = kNotebooksMissingMessage;
        StringUpdated = true;
    }
}

void MorvNoteBookManager::ShowCount() {
    if (Has(*this, NoteBookCounter, "NoteBookCounter")) {
        NoteBookCounter->text = "Found NoteBook " + std::to_string(FoundNotebook) + " /7";
    }
}

void RegisterNotebookTypes() {
    engine::Register<MorvNoteBookManager>("game.MorvNoteBookManager")
        .Field("NoteBookCounter", &MorvNoteBookManager::NoteBookCounter)
        .Field("ExitDoor", &MorvNoteBookManager::ExitDoor)
        .Operation("NoteBookFound", &MorvNoteBookManager::NoteBookFound);
}

// Statics outlive the component, so the next run would otherwise start with the old count. The
// counter text is not rewritten here; the next ShowCount does that.
void ResetNotebookStatics() {
    MorvNoteBookManager::FoundNotebook = 0;
    MorvNoteBookManager::LocksUnlocked = false;
}

}  // namespace game
