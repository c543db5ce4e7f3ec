/*
 * Empties the prompt text of each lock set in a list, either at once through Reset or after a
 * delay through ResetInteractionString.
 */
#include "game/props/morv_reset_interactin_text.h"

#include "engine/faults.h"
#include "engine/registration.h"
#include "kit/activatable.h"

namespace game {

namespace {
constexpr float kResetDelay = 1;
}  // namespace

void MorvResetInteractinText::ResetInteractionString() {
    // The method is named by a string, which matches the operation registered below; a rename has
    // to change both.
    Invoke("Reset", kResetDelay);
}

void MorvResetInteractinText::Reset() {
    engine::FaultLatch emptyEntry;  // one line per reset, however many entries are empty
    for (const engine::Ref<kit::ActivatableInteractable>& lock : Locks) {
        // An unset entry is reported and passed over, so the locks after it are still cleared.
        if (lock) {
            lock->interactionText.clear();
        } else {
            ReportFault(emptyEntry, *this, "an entry of Locks is not set");
        }
    }
}

void RegisterResetInteractinTextTypes() {
    engine::Register<MorvResetInteractinText>("game.MorvResetInteractinText")
        .Field("Locks", &MorvResetInteractinText::Locks)
        .Operation("ResetInteractionString", &MorvResetInteractinText::ResetInteractionString)
        .Operation("Reset", &MorvResetInteractinText::Reset);
}

}  // namespace game
