/*
 * Holds both halves of the exit objective: a notebook counter and a set of locks. The lock set
 * writes the static LocksUnlocked after a delayed check, and the notebook manager's Update reads
 * it each frame before touching the door. Both statics are shared by all instances and last until
 * ResetNotebookStatics or a new write.
 */
#include "game/objectives/notebooks.h"

#include <algorithm>

#include "engine/registration.h"
#include "game/props/props.h"

namespace game {

namespace {
constexpr int kNotebooksToFind = 7;
constexpr const char* kNotebooksMissingMessage = "Find All NoteBooks";
constexpr float kLockCheckDelay = 0.5f;
}  // namespace

int MorvNoteBookManager::FoundNotebook = 0;
bool MorvNoteBookManager::LocksUnlocked = false;

void MorvNoteBookManager::NoteBookFound(const std::string& notebook) {
    if (!notebook.empty()) {
        // Names are compared exactly, case included. Passing "a", "a" and then no name counts one,
        // refuses one and counts another, giving 2.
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
    // Ends the polling for good once the door has opened, and leaves the door alone while a lock
    // is closed.
    if (ExitDoorUnlocked || !LocksUnlocked) {
        return;
    }
    kit::Door* door = ExitDoor.get();
    if (!door) {
        ReportFault(missingDoor_, *this, "ExitDoor is not set; the exit cannot open");
        return;
    }
    if (FoundNotebook == kNotebooksToFind) {
        // The door's answer decides: the flag stays false until the unlock reports success.
        ExitDoorUnlocked = door->ExternalUnlock();
        return;
    }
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

void MorvDoorUnlocker::UnlockLock(int index) {
    // The sign is tested first because a negative index cast to size_t would become a huge number.
    if (index < 0 || static_cast<size_t>(index) >= IsUnLocked.size()) {
        ReportFault(*this, "UnlockLock(" + std::to_string(index) + ") names no lock; the set has " +
                                 std::to_string(IsUnLocked.size()));
        return;
    }
    IsUnLocked[static_cast<size_t>(index)] = true;
    // Each opened lock starts its own check, even when the lock was open already.
    StartRoutine(CheckIsAllUnlocked());
}

bool MorvDoorUnlocker::IsAllLocksUnLocked() const {
    return std::ranges::all_of(IsUnLocked, [](bool open) { return open; });
}

engine::Routine MorvDoorUnlocker::CheckIsAllUnlocked() {
    // Taken before the wait and kept in a member, so a later check can replace it while this one
    // sleeps.
    AllIsUnLocked = IsAllLocksUnLocked();
    co_await engine::Seconds{kLockCheckDelay};
    if (AllIsUnLocked) {
        MorvNoteBookManager::LocksUnlocked = true;
    }
}

void MorvDoorUnlocker::ParticleFX(glm::vec3 position, glm::vec3 normal, const engine::Material& matfx) {
    BurstEffect(scene(), DestroyFX, position, normal, matfx);
}

void MorvDoorUnlocker::Start() {
    // With no flags at all this reports true at once, so an empty lock set does not hold the exit
    // shut.
    MorvNoteBookManager::LocksUnlocked = IsAllLocksUnLocked();
}

void RegisterNotebookTypes() {
    engine::Register<MorvNoteBookManager>("game.MorvNoteBookManager")
        .Field("NoteBookCounter", &MorvNoteBookManager::NoteBookCounter)
        .Field("ExitDoor", &MorvNoteBookManager::ExitDoor)
        .Operation("NoteBookFound", &MorvNoteBookManager::NoteBookFound);
    // ParticleFX takes three arguments, more than a bound call can pass: it is called from code only.
    engine::Register<MorvDoorUnlocker>("game.MorvDoorUnlocker")
        .Field("DestroyFX", &MorvDoorUnlocker::DestroyFX)
        .Field("IsUnLocked", &MorvDoorUnlocker::IsUnLocked)
        .Operation("UnlockLock", &MorvDoorUnlocker::UnlockLock);
}

// Clears only the shared values; countedNotebooks_ and the door flags belong to each component and
// are not touched.
void ResetNotebookStatics() {
    MorvNoteBookManager::FoundNotebook = 0;
    MorvNoteBookManager::LocksUnlocked = false;
}

}  // namespace game
