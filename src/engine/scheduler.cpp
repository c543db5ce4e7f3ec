/*
 * Keeps suspended routines and delayed calls in one list of entries, each with a deadline on its
 * own clock. Start runs a routine up to its first wait and Arm turns that wait into a deadline;
 * Resume later runs what is due and arms it again. Stopping only marks an entry, and the sweep at
 * the end of Resume frees it, so a routine can stop itself without its frame being destroyed while
 * it runs.
 */
#include "engine/scheduler.h"

#include <algorithm>

#include "engine/clock.h"
#include "engine/component.h"
#include "engine/scene_object.h"
#include "engine/type_registry.h"

namespace engine {

namespace {
// Waits end once their clock is within this of the deadline, so that a sum of float frame times that lands
// a hair short of it does not cost a whole extra frame.
constexpr double kDeadlineSlack = 1e-6;
}  // namespace

Scheduler::~Scheduler() {
    // The entries hold plain coroutine handles, which do not destroy their frames by themselves.
    for (Entry& entry : entries_) {
        Release(entry);
    }
}

RoutineId Scheduler::Start(Component& owner, Routine routine, const Clock& clock) {
    const RoutineId id = nextId_++;
    Entry entry;
    entry.id = id;
    entry.owner = owner;
    entry.routine = routine.Release();
    if (!entry.routine) {
        // An empty routine still uses up an id, and stopping that id later finds nothing.
        return id;
    }
    entry.routine.resume();
    // The first step may have finished the routine or deactivated its owner. An owner that was
    // inactive from the start gets this one step and no more.
    if (!Arm(entry, clock) || !owner.object().activeInHierarchy()) {
        Release(entry);
        return id;
    }
    entries_.push_back(entry);
    return id;
}

void Scheduler::Invoke(Component& owner, const OperationInfo& operation, float delay, const Clock& clock) {
    Entry entry;
    entry.id = nextId_++;
    entry.owner = owner;
    // Only the address is kept, so the operation's description must outlive the entry.
    entry.operation = &operation;
    entry.clock = RoutineWait::Kind::GameTime;
    entry.deadline = clock.gameTime + delay;
    entries_.push_back(entry);
}

void Scheduler::Stop(RoutineId id) {
    for (Entry& entry : entries_) {
        if (entry.id == id) {
            entry.stopped = true;
        }
    }
}

void Scheduler::StopRoutinesOf(const Component& owner) {
    for (Entry& entry : entries_) {
        // Testing the handle leaves the owner's delayed calls alone.
        if (entry.routine && entry.owner == &owner) {
            entry.stopped = true;
        }
    }
}

void Scheduler::CancelInvokes(const Component& owner, std::string_view operation) {
    for (Entry& entry : entries_) {
        if (entry.operation && entry.owner == &owner &&
            (operation.empty() || entry.operation->name == operation)) {
            entry.stopped = true;
        }
    }
}

bool Scheduler::IsInvoking(const Component& owner, std::string_view operation) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& entry) {
        // A cancelled or already running call stays listed until the sweep, so stopped entries
        // must not count.
        return entry.operation && !entry.stopped && entry.owner == &owner &&
               entry.operation->name == operation;
    });
}

void Scheduler::Resume(const Clock& clock) {
    // Fixed before the loop, so that an entry added by a resumed routine waits for a later pass
    // even if it is already due.
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        // Entries may be added while one resumes, so the vector is indexed afresh after every call.
        if (entries_[i].stopped || !Due(entries_[i], clock)) {
            continue;
        }
        Component* owner = entries_[i].owner.get();
        if (!owner) {
            // The owner is gone, so its routine must not run again.
            entries_[i].stopped = true;
        } else if (entries_[i].routine) {
            entries_[i].routine.resume();
            // A routine that was stopped during its own step is not armed again.
            if (!entries_[i].stopped && !Arm(entries_[i], clock)) {
                entries_[i].stopped = true;
            }
        } else {
            // Marked before the call, so the operation can schedule itself anew and the new entry
            // is left untouched.
            entries_[i].stopped = true;
            entries_[i].operation->call(*owner, {});
        }
    }
    size_t kept = 0;
    for (Entry& entry : entries_) {
        if (entry.stopped) {
            Release(entry);
        } else {
            // Moves survivors forward in start order: of A, B, C with B stopped, C lands in slot 1
            // and the size becomes 2. The leftover copy of C's handle is dropped without
            // destroying the frame.
            entries_[kept++] = entry;
        }
    }
    entries_.resize(kept);
}

bool Scheduler::Due(const Entry& entry, const Clock& clock) const {
    switch (entry.clock) {
        case RoutineWait::Kind::NextFrame:
            return static_cast<double>(clock.frameCount) >= entry.deadline;
        case RoutineWait::Kind::GameTime:
            return clock.gameTime + kDeadlineSlack >= entry.deadline;
        case RoutineWait::Kind::RealTime:
            return clock.realTime + kDeadlineSlack >= entry.deadline;
    }
    return false;
}

bool Scheduler::Arm(Entry& entry, const Clock& clock) {
    if (entry.routine.done()) {
        return false;
    }
    Routine::promise_type& promise = entry.routine.promise();
    const RoutineWait wait = promise.waitPending ? promise.wait : RoutineWait{};
    // Cleared so that a later suspension without a wait of its own does not reuse this one.
    promise.waitPending = false;
    entry.clock = wait.kind;
    switch (wait.kind) {
        case RoutineWait::Kind::NextFrame:
            entry.deadline = static_cast<double>(clock.frameCount + 1);
            break;
        case RoutineWait::Kind::GameTime:
            // Counted from the current time, not the previous deadline: with frames of 0.03 s, a
            // wait of 0.1 s from zero ends at 0.12, and the next one is due at 0.22.
            entry.deadline = clock.gameTime + wait.seconds;
            break;
        case RoutineWait::Kind::RealTime:
            entry.deadline = clock.realTime + wait.seconds;
            break;
    }
    return true;
}

void Scheduler::Release(Entry& entry) {
    if (entry.routine) {
        entry.routine.destroy();
        // Emptying the handle makes a second Release of the same entry harmless.
        entry.routine = {};
    }
}

}  // namespace engine
