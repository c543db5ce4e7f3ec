// The lock set of the exit door.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/media/renderer.h"
#include "engine/prefab.h"
#include "engine/routine.h"

namespace game {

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
    friend void RegisterDoorUnlockerTypes();  // the flags are scene data

    std::vector<bool> IsUnLocked;  // true = open, one per lock, indexed from 0
    bool AllIsUnLocked = false;
};

void RegisterDoorUnlockerTypes();

}  // namespace game
