// The level's objective: seven notebooks found and every lock of the lock set open unlock the exit door.
// The notebook manager counts and shows the notebooks; the lock set (MorvDoorUnlocker) keeps one flag per
// lock. They meet only through the two class-wide values on the notebook manager's class.
#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/faults.h"
#include "engine/media/widgets.h"
#include "engine/ref.h"
#include "kit/door.h"

namespace game {

class MorvNoteBookManager : public engine::Component {
public:
    static constexpr int kNotebooksToFind = 7;  // fixed, as the counter's " /7" is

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

void RegisterNotebookTypes();
void ResetNotebookStatics();

}  // namespace game
