// The level's objective: seven notebooks found and every lock of the lock set open unlock the exit door.
// The notebook manager counts and shows the notebooks; the lock set keeps one flag per lock. They meet only
// through the two class-wide values on the notebook manager's class.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/media/renderer.h"
#include "engine/media/widgets.h"
#include "engine/prefab.h"
#include "engine/ref.h"
#include "engine/faults.h"
#include "kit/door.h"

namespace game {

class MorvNoteBookManager : public engine::Component {
public:
    // Notebooks found in this run of the level; no upper bound. The flow sets it back to 0 on restart
    // and on the return to the menu.
    static int FoundNotebook;
    // Every lock of the lock set is open; written only by the lock set.
    static bool LocksUnlocked;

    engine::Ref<engine::Text> NoteBookCounter;
    engine::Ref<kit::Door> ExitDoor;  // externally locked when the level starts

    // A notebook was picked up. A notebook that passes its own name is counted once: a second call with
    // the same name is refused with one error line. A call without a name is always counted.
    void NoteBookFound(const std::string& notebook = {});

    void Start() override;
    void Update() override;

private:
    void ShowCount();

    bool ExitDoorUnlocked = false;  // the door's external unlock reported success; nothing more to do
    bool StringUpdated = false;     // the door's locked message was replaced (once per level)
    std::vector<std::string> countedNotebooks_;
    engine::FaultLatch missingDoor_;
};

// The lock set: one open/closed flag per lock. Half a second of game time after a lock opens it reports
// whether all locks are open.
class MorvDoorUnlocker : public engine::Component {
public:
    engine::Prefab DestroyFX;  // the particle effect ParticleFX spawns

    // Marks lock `index` open and starts one check routine; an index outside the flags changes nothing.
    void UnlockLock(int index);
    // True when every flag is set (also for no flags at all).
    bool IsAllLocksUnLocked() const;
    // Snapshots IsAllLocksUnLocked, then after 0.5 s of game time sets LocksUnlocked if the snapshot (as
    // later routines may have left it) is true. Never clears LocksUnlocked.
    engine::Routine CheckIsAllUnlocked();
    // Bursts DestroyFX at `position`, facing along `normal`, drawn in `matfx`; gone 3 s later.
    void ParticleFX(glm::vec3 position, glm::vec3 normal, const engine::Material& matfx);

    const std::vector<bool>& flags() const { return IsUnLocked; }

    void Start() override;

private:
    friend void RegisterNotebookTypes();  // the flags are scene data

    std::vector<bool> IsUnLocked;  // true = open, one per lock, indexed from 0
    bool AllIsUnLocked = false;
};

// Registers the notebook manager and the lock set; resets their class-wide values.
void RegisterNotebookTypes();
void ResetNotebookStatics();

}  // namespace game
