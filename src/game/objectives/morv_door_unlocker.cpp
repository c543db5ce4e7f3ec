/*
 * Keeps the open flags of a lock set and reports through the static LocksUnlocked when all of them
 * are open. UnlockLock sets a flag and starts a delayed check, while Start reports at once from
 * the flags it finds.
 */
#include "game/objectives/morv_door_unlocker.h"

#include <algorithm>
#include <string>

#include "engine/faults.h"
#include "engine/registration.h"
#include "game/objectives/morv_note_book_manager.h"
#include "game/props/burst_effect.h"

namespace game {

namespace {
constexpr float kLockCheckDelay = 0.5f;
}  // namespace

void MorvDoorUnlocker::UnlockLock(int index) {
    if (index < 0 || static_cast<size_t>(index) >= IsUnLocked.size()) {
        ReportFault(*this, "UnlockLock(" + std::to_string(index) + ") names no lock; the set has " +
                               std::to_string(IsUnLocked.size()));
        return;
    }
    IsUnLocked[static_cast<size_t>(index)] = true;
    StartRoutine(CheckIsAllUnlocked());
}

bool MorvDoorUnlocker::IsAllLocksUnLocked() const {
    return std::ranges::all_of(IsUnLocked, [](bool open) { return open; });
}

engine::Routine MorvDoorUnlocker::CheckIsAllUnlocked() {
    // The snapshot is a member, so overlapping checks share it. If the last lock's check takes its
    // snapshot 0.3 s after an earlier one, the earlier check wakes first and already reports true.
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
    // Assigns instead of only setting, so a true left in the static by an earlier run is cleared
    // when a lock is still closed.
    MorvNoteBookManager::LocksUnlocked = IsAllLocksUnLocked();
}

void RegisterDoorUnlockerTypes() {
    // ParticleFX takes three arguments, more than a bound call can pass: it is called from code only.
    engine::Register<MorvDoorUnlocker>("game.MorvDoorUnlocker")
        .Field("DestroyFX", &MorvDoorUnlocker::DestroyFX)
        .Field("IsUnLocked", &MorvDoorUnlocker::IsUnLocked)
        .Operation("UnlockLock", &MorvDoorUnlocker::UnlockLock);
}

}  // namespace game
