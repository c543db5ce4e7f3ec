// Routines and delayed calls of one scene, resumed in the order they were started once their wait is over.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/ref.h"
#include "engine/routine.h"

namespace engine {

class Component;
struct Clock;
struct OperationInfo;

class Scheduler {
public:
    Scheduler() = default;
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Runs the routine's first step now; keeps it if it waits for something.
    RoutineId Start(Component& owner, Routine routine, const Clock& clock);
    void Invoke(Component& owner, const OperationInfo& operation, float delay, const Clock& clock);

    void Stop(RoutineId id);
    void StopRoutinesOf(const Component& owner);
    // An empty operation name cancels every delayed call of the owner.
    void CancelInvokes(const Component& owner, std::string_view operation);
    bool IsInvoking(const Component& owner, std::string_view operation) const;

    // Resumes, in start order, every entry whose wait is over; entries added meanwhile wait for later frames.
    void Resume(const Clock& clock);

private:
    struct Entry {
        RoutineId id = 0;
        Ref<Component> owner;
        Routine::Handle routine;  // null for a delayed call
        const OperationInfo* operation = nullptr;
        RoutineWait::Kind clock = RoutineWait::Kind::NextFrame;
        double deadline = 0;  // on the entry's clock; the frame count for NextFrame
        bool stopped = false;
    };

    bool Due(const Entry& entry, const Clock& clock) const;
    // Records the wait the routine suspended on; false when the routine has finished.
    bool Arm(Entry& entry, const Clock& clock);
    void Release(Entry& entry);

    std::vector<Entry> entries_;
    RoutineId nextId_ = 1;
    bool resuming_ = false;
};

}  // namespace engine
